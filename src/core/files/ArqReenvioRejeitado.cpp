#include "files/ArqReenvioRejeitado.h"

#include "base/Texto.h"
#include "domain/Estabelecimento.h"
#include "files/EAbortoArquivo.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "ui/Progresso.h"

namespace tuvo {

namespace {

using U = TUtilitarios;
using ui::EtapaConcluida;
using ui::EtapaEmAndamento;

// Every line must have exactly this width; a line of any other width stops the field checks at
// that line.
constexpr size_t kTamanhoLinha = 500;

// A DDMMYYYY date that holds a day.
bool DataValida(const std::string& campo) {
  const TDataHora d = U::TextoParaData(campo, OrdemData::DiaMesAno);
  return d > 0 && U::SituacaoData(d) == SituacaoDataValor::Valida;
}

}  // namespace

TArqReenvioRejeitado::TArqReenvioRejeitado(TIbxUtils& sessao) : TArquivo(sessao) { TipoArquivo = 5; }

TArqReenvioRejeitado::~TArqReenvioRejeitado() = default;

int TArqReenvioRejeitado::MensagemDoMotivo(int motivo) {
  // Reason n maps to entry n − 1: reason 1 gives 456, reason 10 gives 296 and reason 16 gives 470.
  // Zero, negatives and anything above 16 give 0.
  static const int mensagens[] = {456, 457, 458, 459, 460, 461, 462, 463, 464, 296, 465, 466, 467, 468, 469, 470};
  return motivo >= 1 && motivo <= 16 ? mensagens[motivo - 1] : 0;
}

void TArqReenvioRejeitado::GravarInconsistencia(const TDadosInconsistencia& dados) {
  // Only check failures pass through here. Gravar calls the base version directly, so storing a
  // refused guide's reason leaves the file valid.
  arquivoValido_ = false;
  TArquivo::GravarInconsistencia(dados);
}

// Every inconsistency names the responsible of line 1 and nothing else.
void TArqReenvioRejeitado::RegistrarEstrutura(int numero, int linha, const std::string& conteudo) {
  static constexpr TResponsavelCabecalho cabecalho{"0", 16, 17, 31, 24, true};
  TArquivo::RegistrarEstrutura(cabecalho, numero, linha, conteudo);
}

void TArqReenvioRejeitado::Registrar(size_t indice, int numero) {
  const int linha = static_cast<int>(indice) + 1;
  TDadosInconsistencia d;
  d.numeroMensagem = numero;
  d.linha = linha;
  d.tipoRegistro = Campo(Linhas()[indice], 1, 1);
  const auto& l = Linhas();
  if (Trecho(l[0], 1, 1) == "0")
    d.DefinirResponsavel(Campo(l[0], 16, 1), Campo(l[0], 17, 14), CampoTexto(l[0], 31, 24));
  GravarInconsistencia(d);
}

void TArqReenvioRejeitado::VerificarInscricao(size_t i, const std::string& tipo, const std::string& inscricao) {
  // One establishment object serves every line, with its type and inscription overwritten before
  // each check. Each failing check records its own inconsistency, so a line with both a bad type
  // and a bad inscription gets two.
  TEstabelecimento& e = *estabelecimento_;
  e.TipoInscricao = U::TextoParaInteiro(tipo);
  e.Inscricao = inscricao;
  if (!VerificarDigitos(tipo) || !e.ValidarTipoInscricao()) Registrar(i);
  if (!VerificarDigitos(inscricao) || !e.ValidarInscricao()) Registrar(i);
}

bool TArqReenvioRejeitado::Importar() {
  arquivoValido_ = true;
  identificador_.clear();
  CodigoErro.clear();
  LimparInconsistencias();
  estabelecimento_ = std::make_unique<TEstabelecimento>(Sessao());
  DefinirTotalProgresso(5 * static_cast<int64_t>(Linhas().size()));
  MarcarEtapa(EtapaEmAndamento(1));
  // The copy is written before any check, so it is kept even when the file is refused.
  if (!PastaCopiaEntrada.empty()) {
    TArquivo copia(Sessao());
    copia.NomeArquivo =
        PastaCopiaEntrada / ("GUIA_PROCESSADO_REJEITADO" + datas::Formatar("yyyymmddhhnnss", datas::Agora()) + ".txt");
    copia.Linhas() = Linhas();
    copia.GravarLinhas();
  }
  if (!Verificar()) return false;
  return Gravar();
}

bool TArqReenvioRejeitado::Verificar() {
  const auto& l = Linhas();
  const size_t n = l.size();
  auto tipo = [&](size_t i) { return std::string(Trecho(l[i], 1, 1)); };
  if (n <= 2 || tipo(0) != "0" || tipo(1) != "1" || tipo(n - 1) != "9") {
    RegistrarEstrutura(385, 0);
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (Cancelado()) return false;
    const std::string t = tipo(i);
    if (t != "0" && t != "1" && t != "9") {
      // An unknown type stops the check at once, naming the 1-based line and the type found.
      RegistrarEstrutura(113, static_cast<int>(i) + 1, t);
      return false;
    }
    AvancarProgresso();
  }
  for (size_t i = 0; i < n; ++i) {
    const std::string t = tipo(i);
    if ((t == "9" && i != n - 1) || (t == "0" && i != 0)) {
      RegistrarEstrutura(135, static_cast<int>(i) + 1);
      return false;
    }
    // After a guide, only another guide or the trailer may follow. The failure is reported on the
    // following line, hence i + 2.
    if (t == "1" && i + 1 < n && tipo(i + 1) != "1" && tipo(i + 1) != "9") {
      RegistrarEstrutura(135, static_cast<int>(i) + 2);
      return false;
    }
    AvancarProgresso();
  }
  MarcarEtapa(EtapaConcluida(1));
  MarcarEtapa(EtapaEmAndamento(2));
  // The trailer is left out. The header's inscription is read at 16 and 17, a guide's at 2 and 3.
  for (size_t i = 0; i + 1 < n; ++i) {
    if (tipo(i) == "0")
      VerificarInscricao(i, Campo(l[i], 16, 1), Campo(l[i], 17, 14));
    else
      VerificarInscricao(i, Campo(l[i], 2, 1), Campo(l[i], 3, 14));
    AvancarProgresso();
  }
  int64_t guias = 0;
  for (size_t i = 0; i < n; ++i) {
    if (Cancelado()) return false;
    if (l[i].size() != kTamanhoLinha) {
      Registrar(i);
      return false;
    }
    const std::string t = tipo(i);
    if (t == "0") {
      TEstabelecimento& e = *estabelecimento_;
      e.RazaoSocial = CampoTexto(l[i], 31, 24);
      if (!DataValida(Campo(l[i], 2, 8))) Registrar(i);
      if (!e.ValidarRazaoSocial(true)) Registrar(i);
      const std::string id = Campo(l[i], 55, 30);
      if (VerificarBrancos(id) || VerificarZeros(id, 30)) Registrar(i);
      identificador_ = texto::Aparar(id);
    } else if (t == "1") {
      ++guias;
      if (!DataValida(Campo(l[i], 17, 8))) Registrar(i);
      // The bar code must be 44 digits with no blanks; trimming shortens a space-padded field
      // below 44.
      if (!U::SoDigitos(Campo(l[i], 25, 44)) || texto::Aparar(Campo(l[i], 25, 44)).size() != 44) Registrar(i);
      if (!U::SoDigitos(Campo(l[i], 91, 2))) Registrar(i);
    } else {
      const std::string quantidade = Campo(l[i], 2, 8);
      // The trailer's eight-digit count must equal the guides counted in this pass; for example,
      // three "1" lines need "00000003".
      if (!U::SoDigitos(quantidade) || U::TextoParaInt64(quantidade) != guias) Registrar(i);
    }
    AvancarProgresso();
  }
  MarcarEtapa(EtapaConcluida(2));
  // A refused file leaves no identifier behind.
  if (!arquivoValido_) identificador_.clear();
  return arquivoValido_;
}

bool TArqReenvioRejeitado::Gravar() {
  MarcarEtapa(EtapaEmAndamento(3));
  const auto& l = Linhas();
  // A transaction the caller already opened is used as it stands; it is neither committed nor
  // undone here.
  const bool propria = !Sessao().EmTransacao();
  if (propria) Sessao().IniciarTransacao();
  try {
    // Only the guide lines between header and trailer are read. A reason of zero or below marks an
    // accepted guide and is skipped.
    for (size_t i = 1; i + 1 < l.size(); ++i) {
      const int motivo = CampoInteiro(l[i], 91, 2);
      if (motivo <= 0) continue;
      // A reason outside the table has no message: the run ends as for any
      // message missing from the catalogue.
      if (MensagemDoMotivo(motivo) == 0) {
        CodigoErro = "0396";
        throw EAbortoArquivo();
      }
      TDadosInconsistencia d;
      d.numeroMensagem = MensagemDoMotivo(motivo);
      d.linha = static_cast<int>(i) + 1;
      d.tipoRegistro = "1";
      d.DefinirResponsavel(Campo(l[0], 16, 1), Campo(l[0], 17, 14), CampoTexto(l[0], 31, 24));
      TArquivo::GravarInconsistencia(d);
    }
    if (propria) Sessao().ConfirmarTransacao();
  } catch (...) {
    // Only a transaction opened here is undone, and the identifier is cleared before the exception
    // goes on.
    if (propria && Sessao().EmTransacao()) Sessao().DesfazerTransacao();
    identificador_.clear();
    throw;
  }
  MarcarEtapa(EtapaConcluida(3));
  CodigoErro.clear();
  return true;
}

}  // namespace tuvo
