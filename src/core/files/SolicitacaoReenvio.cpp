/*
 * Collects resend guides one at a time. Each is reduced to digits and checked against the employer
 * inscription rules, the payment date, the typed line's length and check digits, and the guides
 * already listed. Gerar asks where to save, builds the 90-character records with MontarLinhas from
 * the loaded responsible and the server clock, registers one sent-employer row per guide, then
 * packs. The list survives every failure and is emptied only after packing succeeds. Incluir must
 * come before Gerar, since an empty list stops it with "0088".
 */
#include "files/SolicitacaoReenvio.h"

#include <algorithm>

#include "app/Global.h"
#include "base/Texto.h"
#include "domain/Estabelecimento.h"
#include "domain/Responsavel.h"
#include "files/EmpacotamentoSolicitacao.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "records/Protocolo.h"
#include "ui/EscolhaArquivo.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

std::string Brancos(int n) { return std::string(static_cast<size_t>(n), ' '); }

}  // namespace

std::string TGuiaReenvio::CodigoBarras() const {
  const std::string d = U::ApenasDigitos(linhaDigitavel);
  // Any other digit count, an empty line included, gives an empty code. Incluir stores only
  // 48-digit lines, so every listed guide yields 44 digits.
  if (d.size() != 48) return {};
  // Each 12-digit block drops its last digit, so positions 11, 23, 35 and 47 are skipped and 48
  // digits become 4 × 11 = 44.
  return d.substr(0, 11) + d.substr(12, 11) + d.substr(24, 11) + d.substr(36, 11);
}

TSolicitacaoReenvio::TSolicitacaoReenvio(TIbxUtils& sessao, ui::IEscolhaArquivo& escolha)
    : TArquivo(sessao), escolha_(escolha), responsavel_(std::make_unique<TResponsavel>(sessao)) {
  PrefixoMensagem = "SP";
  responsavel_->CarregarResponsavel();
  // The clock is read once per Gerar, so the header date, the identifier and the registration
  // share one moment.
  RelogioServidor = [this] { return U(Sessao()).DataHoraBanco(true); };
}

TSolicitacaoReenvio::~TSolicitacaoReenvio() = default;

bool TSolicitacaoReenvio::Incluir(const TGuiaReenvio& g) {
  CodigoErro.clear();
  const std::string inscricao = U::ApenasDigitos(g.inscricao);
  if (inscricao.empty()) {
    CodigoErro = "0240";
    return false;
  }
  if (g.tipoInscricao == 0) {
    CodigoErro = "0239";
    return false;
  }
  TEstabelecimento e(Sessao());
  e.TipoInscricao = g.tipoInscricao;
  e.Inscricao = inscricao;
  if (!e.ValidarTipoInscricao() || !e.ValidarInscricao()) {
    CodigoErro = e.CodigoErro;
    return false;
  }
  if (!(g.pagamento > 0) || U::SituacaoData(g.pagamento) != SituacaoDataValor::Valida) {
    CodigoErro = "0063";
    return false;
  }
  const std::string linha = U::ApenasDigitos(g.linhaDigitavel);
  if (linha.size() != 48) {
    CodigoErro = "0241";
    return false;
  }
  if (!U::LinhaConfere(linha)) {
    CodigoErro = "0242";
    return false;
  }
  // Duplicates are compared on the normalized digits, so the same line typed with other blanks or
  // dashes is still refused.
  if (std::any_of(guias_.begin(), guias_.end(),
                  [&](const TGuiaReenvio& o) { return U::ApenasDigitos(o.linhaDigitavel) == linha; })) {
    CodigoErro = "0471";
    return false;
  }
  // The stored copy keeps only digits, and MontarLinhas and the registration rely on that.
  TGuiaReenvio nova = g;
  nova.inscricao = inscricao;
  nova.linhaDigitavel = linha;
  guias_.push_back(std::move(nova));
  return true;
}

std::vector<std::string> TSolicitacaoReenvio::MontarLinhas(
    const TResponsavel& r, const std::vector<TGuiaReenvio>& guias, TDataHora data,
    const std::function<std::string(const std::string&)>& identificar) {
  std::vector<std::string> l;
  // Evaluated before each push_back, so records are numbered from 000001 in order.
  auto numero = [&] { return texto::CompletarZeros(static_cast<int64_t>(l.size()) + 1, 6); };
  // The header start is 1+8+6+1+14+21+3 = 54 characters for a one-digit type, and the identifier
  // is built from it.
  const std::string inicio = "0" + datas::Formatar("ddmmyyyy", data) + "02VELK" + std::to_string(r.TipoInscricao) +
                             U::CompletarZeros(U::ApenasDigitos(r.Inscricao), 14) +
                             TArquivo::EscreverLiteral(r.RazaoSocial, 21) + "ICP";
  std::string id = identificar(inicio);
  // Cut or blank-filled to 30, giving 54+30+6 = 90 characters.
  id.resize(30, ' ');
  l.push_back(inicio + id + numero());
  for (const TGuiaReenvio& g : guias)
    l.push_back("1" + std::to_string(g.tipoInscricao) + U::CompletarZeros(g.inscricao, 14) +
                datas::Formatar("ddmmyyyy", g.pagamento) + g.CodigoBarras() + Brancos(16) + numero());
  // Counts the guides, not the lines: 1+8+75+6 = 90 characters.
  l.push_back("9" + texto::CompletarZeros(static_cast<int64_t>(guias.size()), 8) + Brancos(75) + numero());
  return l;
}

bool TSolicitacaoReenvio::Gerar() {
  CodigoErro.clear();
  Identificador.clear();
  if (guias_.empty()) {
    CodigoErro = "0088";
    return false;
  }
  const auto escolhido = TEmpacotamentoSolicitacao::EscolherDestino(escolha_, "Arquivo de Solicitação de Reenvio",
                                                                    "Solicitacao de Reenvio", "GuiaTUVO.ZUT");
  if (!escolhido) return false;
  Destino = *escolhido;

  const TDataHora agora = RelogioServidor();
  Linhas() = MontarLinhas(*responsavel_, guias_, agora, [&](const std::string& inicio) {
    // The lambda stores the identifier so that the packing and the registration use the same one
    // the header carries.
    Identificador = U::MontarIdentificador(agora, inicio);
    return Identificador;
  });
  TEmpacotamentoSolicitacao e;
  e.nomeInterno = NomeArquivoReenvio;
  e.tipoArquivo = TipoArquivoReenvio;
  e.identificador = Identificador;
  e.destino = Destino;
  e.copia = Copia;
  // One sent employer per guide.
  const bool registrado = e.Registrar(Sessao(), agora, [&](TProtocolo& p) {
    for (const TGuiaReenvio& g : guias_)
      if (!p.IncluirEmpresaEnviada(Identificador, g.tipoInscricao, g.pagamento, g.linhaDigitavel, "",
                                   U::TextoParaInt64(g.inscricao)))
        return false;
    return true;
  });
  // The lines are dropped so nothing of the failed request remains, while the guide list stays for
  // another try.
  if (!registrado) {
    CodigoErro = CodigoErroBanco;
    Linhas().clear();
    return false;
  }
  CodigoErro = e.EmpacotarOuDesfazer(Sessao(), Linhas(), *responsavel_);
  Linhas().clear();
  if (!CodigoErro.empty()) return false;
  // Only a fully packed request empties the list.
  guias_.clear();
  return true;
}

}  // namespace tuvo
