/*
 * Imports a fixed-width balance-load file. Importar wraps ImportarArquivo: it releases the
 * entities and closes the file on every exit, undoes the load on failure, and marks the request
 * file as valid or invalid. ImportarArquivo resets the per-run state, reads the lines, then makes
 * three passes over them: structure (frame and record order), totals (counts and sums against the
 * trailers), and load (header, employer and account checks, with accounts stored inside one
 * transaction, one savepoint each). Any recorded inconsistency clears arquivoValido_ through
 * GravarInconsistencia. registros_ keeps one record per line for the messages, and the maps loaded
 * by CarregarVinculos answer the account checks.
 */
#include "files/ArqCargaSaldo.h"

#include "base/PontoParada.h"
#include "base/Texto.h"
#include "domain/AlteracaoCadastral.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/Estabelecimento.h"
#include "domain/Trabalhador.h"
#include "domain/TransacaoNegocio.h"
#include "domain/Vinculo.h"
#include "files/EAbortoArquivo.h"
#include "persistence/IbxUtils.h"
#include "persistence/MemoriaReferencias.h"
#include "persistence/Utilitarios.h"
#include "records/Protocolo.h"
#include "ui/Progresso.h"

namespace tuvo {

namespace {

using U = TUtilitarios;
using ui::EtapaConcluida;
using ui::EtapaEmAndamento;

// Pads a one-character type: "2" gives "02"; text of any other length is returned unchanged.
std::string TipoDoisDigitos(const std::string& tipo) { return tipo.size() == 1 ? "0" + tipo : tipo; }

}  // namespace

// Clears and reinitialises the shared entity first, then sets the key and every loaded field, so
// nothing from the previous account remains.
void TContaCarregada::Preencher(TContaSaldoTrabalhador& c) const {
  c.Limpar();
  c.Inicializar();
  c.DefinirChave(chave);
  c.NO_EMPREGADO = nome;
  c.NU_EMPREGADO_TORVI = empregadoTorvi;
  c.NU_SITUACAO_CONTA_EMPREGADO = situacaoConta;
  c.NU_SITUACAO_PIS = situacaoPis;
  c.VR_SALDO_RESCISORIO = saldo;
  c.AA_MAIOR_COMPETENCIA = anoCompetencia;
  c.MM_MAIOR_COMPETENCIA = mesCompetencia;
  c.DT_GRAVACAO_ARQUIVO = gravacao;
  c.NU_SITUACAO_CONTA_EMPRESA = situacaoEmpresa;
  c.NU_EMPRESA_TORVI = empresaTorvi;
  c.DT_CREDITO_JUROS = creditoJuros;
}

TArqCargaSaldo::TArqCargaSaldo(TIbxUtils& sessao) : TArquivo(sessao) { TipoArquivo = 2; }

TArqCargaSaldo::~TArqCargaSaldo() = default;

// ========================================================= inconsistencies

void TArqCargaSaldo::GravarInconsistencia(const TDadosInconsistencia& dados) {
  // Every recorded inconsistency invalidates both the current line and the whole file; each
  // Verificar method sets registroValido_ back to true at its start and returns it at its end.
  arquivoValido_ = false;
  registroValido_ = false;
  TArquivo::GravarInconsistencia(dados);
}

void TArqCargaSaldo::Registrar(int numero, size_t indice, const std::string& conteudo) {
  TDadosInconsistencia d;
  d.numeroMensagem = numero;
  d.linha = static_cast<int>(indice) + 1;
  d.conteudo = conteudo;
  if (!registros_.empty() && registros_[0][RegTipoRegistro] == "0") d.DefinirResponsavel(registros_[0]);
  if (indice < registros_.size()) {
    const TRegRegistro& r = registros_[indice];
    d.tipoRegistro = TipoDoisDigitos(r[RegTipoRegistro]);
    if (r[RegTipoRegistro] == "1" || r[RegTipoRegistro] == "2") d.DefinirEmpresa(r);
    if (r[RegTipoRegistro] == "2") d.DefinirTrabalhador(r);
  }
  GravarInconsistencia(d);
}

void TArqCargaSaldo::RegistrarEstrutura(int numero, int linha, const std::string& conteudo) {
  // The header columns are the same ones PreencherRegistro reads for a type "0" line (9, 10 and
  // 24, with the name 30 wide).
  static constexpr TResponsavelCabecalho cabecalho{"0", 9, 10, 24, 30};
  TArquivo::RegistrarEstrutura(cabecalho, numero, linha, conteudo);
}

// Answers whether the field holds only digits; otherwise records message 11 with the label before
// the field, e.g. "PIS: 12A45678901".
bool TArqCargaSaldo::Digitos(size_t indice, const std::string& campo, const std::string& rotulo) {
  if (VerificarDigitos(campo)) return true;
  Registrar(11, indice, rotulo + campo);
  return false;
}

// Same pattern for dates, recording message 212.
bool TArqCargaSaldo::Data(size_t indice, const std::string& campo, const std::string& rotulo) {
  if (VerificarData(campo)) return true;
  Registrar(212, indice, rotulo + campo);
  return false;
}

void TArqCargaSaldo::MarcarSolicitacao(TIbxUtils& sessao, const std::string& identificador, bool valido,
                                       TDataHora data) {
  // A blank identifier marks nothing; otherwise the protocol entry of that identifier gets the
  // validity and the date.
  if (texto::Aparar(identificador).empty()) return;
  TProtocolo p(sessao);
  p.Identificador = identificador;
  p.MarcarValidade(valido, data);
}

// ================================================================== import

bool TArqCargaSaldo::Importar() {
  // The command counter is captured so that the destructor below can store the number of commands
  // this run issued.
  const uint64_t antes = Sessao().ContadorComandos();
  if (DataReferencia <= 0) DataReferencia = datas::Agora();
  // Its destructor runs on every exit (return, cancellation or rethrow): it frees the entities,
  // closes the file and records the command count.
  struct TFim {
    TArqCargaSaldo& a;
    uint64_t antes;
    ~TFim() {
      a.conta_.reset();
      a.vinculo_.reset();
      a.trabalhador_.reset();
      a.estabelecimento_.reset();
      a.Fechar();
      a.comandos_ = a.Sessao().ContadorComandos() - antes;
    }
  } fim{*this, antes};
  bool ok = false;
  try {
    ok = ImportarArquivo();
  } catch (const EAbortoArquivo&) {
    DesfazerCarga();
    armazenou_ = false;
    fila_.clear();
    if (!Cancelado()) MarcarSolicitacao(Sessao(), identificador_, false, DataReferencia);
    throw;
  } catch (const std::exception&) {
    DesfazerCarga();
    armazenou_ = false;
    fila_.clear();
    if (Cancelado()) return false;
    MarcarSolicitacao(Sessao(), identificador_, false, DataReferencia);
    throw;
  }
  // A cancelled run leaves nothing, not even the mark on the request file.
  if (Cancelado()) return false;
  // The request is marked valid only when some account was stored. CodigoErro is "0253" when
  // accounts were stored but the file is not valid; otherwise it is "0402", including on success
  // and when nothing was stored.
  MarcarSolicitacao(Sessao(), identificador_, armazenou_, DataReferencia);
  CodigoErro = armazenou_ && !ok ? "0253" : "0402";
  return ok;
}

bool TArqCargaSaldo::ImportarArquivo() {
  // All per-run state is reset, so one object can import more than once.
  arquivoValido_ = registroValido_ = true;
  armazenou_ = arvoreAlterada_ = carregando_ = false;
  TipoArquivo = 2;
  CodigoErro.clear();
  registros_.clear();
  identificador_.clear();
  fila_.clear();
  vinculos_.clear();
  empresas_.clear();
  substituidos_.clear();
  nomes_.clear();
  comContas_.clear();
  somas_.clear();
  LimparInconsistencias();
  // The reference tables do not change during the run: each distinct query of
  // the field rules reaches the engine once.
  TMemoriaReferencias referencias(Sessao());
  estabelecimento_ = std::make_unique<TEstabelecimento>(Sessao());
  trabalhador_ = std::make_unique<TTrabalhador>(Sessao());
  trabalhador_->CarregaRelacionados = false;
  vinculo_ = std::make_unique<TVinculo>(Sessao());
  vinculo_->CarregaRelacionados = false;
  conta_ = std::make_unique<TContaSaldoTrabalhador>(Sessao());

  if (!AbrirLeitura()) {
    RegistrarEstrutura(151, 0, ConteudoFalhaLeitura());
    return false;
  }
  const auto& l = Linhas();
  MarcarEtapa(EtapaEmAndamento(1));
  // One empty record per line; the structure pass fills them.
  registros_.assign(l.size(), TRegRegistro{});
  DefinirTotalProgresso(4 * static_cast<int64_t>(l.size()));
  MarcarEtapa(EtapaConcluida(1));
  // The identifier (columns 62 to 91) is taken before the structure check, so Importar can still
  // mark the request when the structure is refused.
  if (!l.empty() && Trecho(l[0], 1, 1) == "0") identificador_ = texto::Aparar(Campo(l[0], 62, 30));

  // The structure and load passes stop the import; the totals pass only records. The final answer
  // is arquivoValido_, so any recorded inconsistency gives false even when accounts were stored.
  if (!VerificarEstrutura()) return false;
  PassarTotais();
  if (Cancelado()) return false;
  if (!PassarCarga()) return false;
  return arquivoValido_;
}

// ============================================================== structure

void TArqCargaSaldo::PreencherRegistro(size_t i, const std::string& l) {
  // Extracts the columns that inconsistency messages describe; types 8 and 9 get only their type.
  TRegRegistro& r = registros_[i];
  const std::string tipo = Campo(l, 1, 1);
  r[RegTipoRegistro] = tipo;
  if (tipo == "0") {
    r[RegTipoInscricao] = Campo(l, 9, 1);
    r[RegInscricao] = Campo(l, 10, 14);
    r[RegNome] = Campo(l, 24, 30);
  } else if (tipo == "1") {
    r[RegTipoInscricao] = Campo(l, 72, 1);
    r[RegInscricao] = Campo(l, 73, 14);
    r[RegNome] = Campo(l, 16, 40);
  } else if (tipo == "2") {
    r[RegTipoInscricao] = Campo(l, 90, 1);
    r[RegInscricao] = Campo(l, 91, 14);
    // Walks back from i-1 to the nearest employer, already filled because lines are filled in
    // order, and copies its name; with none found, the name stays empty.
    for (size_t j = i; j-- > 0;)
      if (registros_[j][RegTipoRegistro] == "1") {
        r[RegNome] = registros_[j][RegNome];
        break;
      }
    r[RegPis] = Campo(l, 105, 11);
    r[RegCategoria] = Campo(l, 88, 2);
    r[RegDataAdmissao] = Campo(l, 67, 8);
    r[RegNomeTrabalhador] = Campo(l, 27, 40);
  }
}

bool TArqCargaSaldo::VerificarEstrutura() {
  MarcarEtapa(EtapaEmAndamento(2));
  const auto& l = Linhas();
  const size_t n = l.size();
  auto tipo = [&](size_t i) { return std::string(Trecho(l[i], 1, 1)); };
  // The frame needs more than two lines, a header first, an employer second and a trailer last;
  // the third line must be an account unless the employer's occurrence (columns 87-88) is nonzero.
  // Example: three lines "0", "1", "9" fail with occurrence 00 but pass with 03.
  const bool moldura = n > 2 && tipo(0) == "0" && tipo(1) == "1" &&
                       (tipo(2) == "2" || CampoInteiro(l[1], 87, 2) != 0) && tipo(n - 1) == "9";
  if (!moldura) {
    RegistrarEstrutura(401, 0);
    CodigoErro = "0401";
    return false;
  }
  // The first line of an unknown type stops the check with message 113 and its line number; valid
  // lines get their record filled.
  for (size_t i = 0; i < n; ++i) {
    const std::string t = tipo(i);
    if (t != "0" && t != "1" && t != "2" && t != "8" && t != "9") {
      RegistrarEstrutura(113, static_cast<int>(i) + 1, t);
      return false;
    }
    PreencherRegistro(i, l[i]);
  }
  int cabecalhos = 0, trailers = 0;
  int ocorrencia = 0;
  // At most one header and one trailer, and the trailer must be last. After an employer with
  // occurrence 0 must come an account; after one of its accounts, another account or an "8"; after
  // an "8", an employer or the trailer. A break is reported at the following line (i+2, 1-based).
  const bool passou = PercorrerLinhas([&](size_t i, const std::string& linha) {
    const std::string t = tipo(i);
    if (t == "0") ++cabecalhos;
    if (t == "9") ++trailers;
    if ((t == "9" && i != n - 1) || cabecalhos > 1 || trailers > 1) {
      RegistrarEstrutura(135, static_cast<int>(i) + 1);
      return false;
    }
    // The occurrence is carried to the account lines that follow, until the next employer.
    if (t == "1") ocorrencia = CampoInteiro(linha, 87, 2);
    if (i + 1 < n) {
      const std::string s = tipo(i + 1);
      const bool falha = (t == "1" && ocorrencia == 0 && s != "2") ||
                         (t == "2" && ocorrencia == 0 && s != "2" && s != "8") || (t == "8" && s != "1" && s != "9");
      if (falha) {
        RegistrarEstrutura(135, static_cast<int>(i) + 2);
        return false;
      }
    }
    return true;
  });
  if (!passou) return false;
  MarcarEtapa(EtapaConcluida(2));
  return true;
}

// ================================================================= totals

void TArqCargaSaldo::PassarTotais() {
  // Employer, account and group-trailer counts run over the whole file; the account count and the
  // sum of the current group restart at each employer.
  int64_t empresas = 0, contas = 0, trailers = 0, contasGrupo = 0;
  TSoma somaGrupo, somaArquivo;
  PercorrerLinhas([&](size_t i, const std::string& linha) {
    const std::string t = registros_[i][RegTipoRegistro];
    if (t == "1") {
      ++empresas;
      contasGrupo = 0;
      somaGrupo = TSoma{};
    } else if (t == "2") {
      ++contas;
      ++contasGrupo;
      // A balance (columns 75-87) that is not digits is recorded and left out of both sums.
      if (Digitos(i, Campo(linha, 75, 13), "Saldo Base para Fins Rescisórios: ")) {
        somaGrupo.Somar(CampoNumero(linha, 75, 13));
        somaArquivo.Somar(CampoNumero(linha, 75, 13));
      }
    } else if (t == "8") {
      // A group trailer compares its account count (columns 16-22) and its balance total (columns
      // 23-38) with the current employer's group.
      ++trailers;
      if (Digitos(i, Campo(linha, 16, 7), "Quantidade de Depósito Optante: ") &&
          CampoNumero(linha, 16, 7) != contasGrupo)
        Registrar(357, i, Campo(linha, 16, 7));
      if (Digitos(i, Campo(linha, 23, 16), "Valor Total do Saldo Disponível: ") &&
          !somaGrupo.Confere(CampoNumero(linha, 23, 16)))
        Registrar(358, i, Campo(linha, 23, 16));
    } else if (t == "9") {
      // The file trailer's three 7-wide counts, at columns 2, 9 and 16, are checked against
      // employers, accounts and group trailers, each with its own message; its total at column 23
      // is checked against the sum of the whole file.
      const struct {
        int inicio;
        const char* tipo;
        int64_t contado;
        int mensagem;
      } campos[] = {{2, "1", empresas, 295}, {9, "2", contas, 343}, {16, "8", trailers, 344}};
      for (const auto& c : campos) {
        const std::string campo = Campo(linha, c.inicio, 7);
        if (Digitos(i, campo, std::string("Quantidade de Registro ") + c.tipo + ": ") &&
            CampoNumero(linha, c.inicio, 7) != c.contado)
          Registrar(c.mensagem, i, campo);
      }
      if (Digitos(i, Campo(linha, 23, 16), "Valor Total das Contas Apresentadas: ") &&
          !somaArquivo.Confere(CampoNumero(linha, 23, 16)))
        Registrar(330, i, Campo(linha, 23, 16));
    }
    // Never stops the walk: this pass only records.
    return true;
  });
}

// ========================================================== checks, load

void TArqCargaSaldo::CarregarVinculos() {
  // All links are loaded once, with their rescission value through a left join. A null movement
  // state counts as 0. atualizaRescisao is false when the trimmed, upper-cased movement code is
  // "I3" (" i3 " matches) or when the dissídio value is positive.
  auto r = Sessao().AbrirConsulta(
      "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
      "COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO, VINC.CO_MOVIMENTACAO, RESC.VR_DISSIDIO "
      "FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN ZQMTBG06_INFORMACAO_RESCISAO RESC ON " +
      TChaveVinculo::Juncao("RESC", "VINC"));
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    TVinculoCarga v;
    v.estado = r->Campo("IC_ESTADO_MOVIMENTO").AsInteger();
    v.atualizaRescisao = texto::Maiusculas(texto::Aparar(r->Campo("CO_MOVIMENTACAO").AsString())) != "I3" &&
                         !(r->Campo("VR_DISSIDIO").AsFloat() > 0);
    vinculos_[TChaveVinculo::DaLinha(*r)] = v;
  }
  auto e = Sessao().AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO FROM ZQMTBG02_EMPRESA");
  // Employer key: type × 10^14 + inscription, which fits because the inscription has 14 digits;
  // type 1 with 12345678000190 gives 112345678000190.
  for (e->Primeiro(); !e->Fim(); e->Proximo())
    empresas_.insert(e->Campo("NU_TIPO_INSO_EMPRA").AsInteger() * 100000000000000LL +
                     e->Campo("NU_INSCRICAO").AsInt64());
  // Names by PIS; a later row with the same PIS overwrites an earlier one.
  auto n = Sessao().AbrirConsulta("SELECT NU_PIS, NO_EMPREGADO FROM ZQMTBG03_EMPREGADO");
  for (n->Primeiro(); !n->Fim(); n->Proximo())
    nomes_[n->Campo("NU_PIS").AsInt64()] = n->Campo("NO_EMPREGADO").AsString();
  // Links that already have stored accounts; only these have old accounts deleted before a
  // replacement.
  auto c = Sessao().AbrirConsulta(
      "SELECT DISTINCT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM "
      "ZQMTBG10_CONTA_EMPREGADO_VELK");
  for (c->Primeiro(); !c->Fim(); c->Proximo()) comContas_.insert(TChaveVinculo::DaLinha(*c));
}

// Answers false when any check of this line recorded something, since every Registrar clears
// registroValido_.
bool TArqCargaSaldo::VerificarCabecalho(size_t i, const std::string& l) {
  registroValido_ = true;
  const std::string id = Campo(l, 62, 30);
  if (VerificarBrancos(id) || VerificarZeros(id, 30)) Registrar(450, i, id);
  const std::string remessa = Campo(l, 2, 1);
  if (Digitos(i, remessa, "Tipo Remessa: ") && U::TextoParaInteiro(remessa) != 3) Registrar(131, i, remessa);
  const std::string servico = Campo(l, 3, 2);
  if (Digitos(i, servico, "Código de Serviço: ") && U::TextoParaInteiro(servico) != 2) Registrar(246, i, servico);
  if (texto::Maiusculas(Campo(l, 5, 4)) != "VELK") Registrar(247, i, Campo(l, 5, 4));
  const std::string tipo = Campo(l, 9, 1), inscricao = Campo(l, 10, 14);
  VerificarInscricao(tipo, inscricao, *estabelecimento_, "Tipo Inscrição: ", "Inscrição: ",
                     [&](int numero, const std::string& conteudo) { Registrar(numero, i, conteudo); });
  Data(i, Campo(l, 54, 8), "Data Gravação Arquivo: ");
  if (!VerificarBrancos(Campo(l, 92, 35))) Registrar(9, i, Campo(l, 92, 35));
  if (!VerificarZeros(Campo(l, 127, 28), 28)) Registrar(13, i, Campo(l, 127, 28));
  Digitos(i, Campo(l, 155, 6), "Número Sequêncial: ");
  // The recording date is kept for each account stored under this header.
  gravacao_ = CampoData(l, 54, 8);
  return registroValido_;
}

bool TArqCargaSaldo::VerificarEmpresa(size_t i, const std::string& l) {
  registroValido_ = true;
  const std::string tipo = Campo(l, 72, 1), inscricao = Campo(l, 73, 14);
  VerificarInscricao(tipo, inscricao, *estabelecimento_, "Tipo Inscrição: ", "Inscrição: ",
                     [&](int numero, const std::string& conteudo) { Registrar(numero, i, conteudo); });
  const std::string ocorrenciaCampo = Campo(l, 87, 2);
  const int ocorrencia = CampoInteiro(l, 87, 2);
  // With a nonzero occurrence, the name (columns 16-55) must be blank and the employer number must
  // be zero.
  if (ocorrencia != 0 && !VerificarBrancos(Campo(l, 16, 40))) Registrar(281, i, Campo(l, 16, 40));
  const std::string numero = Campo(l, 2, 14);
  if (Digitos(i, numero, "Número Empresa Torvi: ") && ocorrencia != 0 && CampoNumero(l, 2, 14) != 0)
    Registrar(280, i, numero);
  // With a nonzero occurrence, any positive date is recorded; with occurrence 0, a date that is
  // zero or before 1967-01-01 is recorded. For example, 19661231 under occurrence 0 gives 369 for
  // the credit date.
  const TDataHora limite = datas::CodificarData(1967, 1, 1);
  const struct {
    int inicio;
    const char* rotulo;
    int informada, antiga;
  } datas[] = {{56, "Data Crédito: ", 346, 369}, {64, "Data Contábil: ", 347, 370}};
  for (const auto& d : datas) {
    const std::string campo = Campo(l, d.inicio, 8);
    // An invalid date was already recorded by Data.
    if (!Data(i, campo, d.rotulo)) continue;
    const TDataHora data = CampoData(l, d.inicio, 8);
    if (ocorrencia != 0 && data > 0)
      Registrar(d.informada, i, campo);
    else if (ocorrencia == 0 && !(data > 0 && data >= limite))
      Registrar(d.antiga, i, campo);
  }
  if (Digitos(i, ocorrenciaCampo, "Mensagem: ") && ocorrencia > 3) Registrar(248, i, ocorrenciaCampo);
  if (!VerificarZeros(Campo(l, 89, 66), 66)) Registrar(13, i, Campo(l, 89, 66));
  Digitos(i, Campo(l, 155, 6), "Número Sequêncial: ");

  // Kept before the validity test, and used for every account stored under this employer.
  ocorrenciaEmpresa_ = ocorrencia;
  empresaTorvi_ = CampoNumero(l, 2, 14);
  creditoJuros_ = CampoData(l, 56, 8);
  // An employer with an invalid line stops here: its occurrence is not acted on.
  if (!registroValido_) return false;
  // A nonzero occurrence invalidates the file even when the line itself passed.
  if (ocorrencia != 0) arquivoValido_ = false;
  // These Registrar calls clear registroValido_, so occurrences 1 and 2 return false and their
  // accounts are skipped; occurrence 3 stays accepted.
  if (ocorrencia == 1) Registrar(439, i, "Ocorrência:");
  if (ocorrencia == 2) Registrar(440, i, "Ocorrência:");
  if (registroValido_ && ocorrencia == 3) {
    // The bank found none of the employer's accounts: its stored ones go, but
    // never those of closed links.
    TContaSaldoTrabalhador& c = *conta_;
    c.Limpar();
    c.Inicializar();
    c.NU_TIPO_INSO_EMPRA = CampoInteiro(l, 72, 1);
    c.NU_INSCRICAO = CampoNumero(l, 73, 14);
    // A failed deletion throws out of the load pass, which ends the import through Importar's
    // handlers.
    if (!c.ExcluirContas(true, false, true)) throw EBancoDados("contas da empresa");
    // The accounts this file stored for the employer's links went too.
    for (auto it = somas_.begin(); it != somas_.end();)
      it = it->first.TipoInscricao == c.NU_TIPO_INSO_EMPRA && it->first.Inscricao == c.NU_INSCRICAO ? somas_.erase(it)
                                                                                                    : std::next(it);
  }
  return registroValido_;
}

// The line's values are set on the shared link and account entities so that their validators judge
// this line.
bool TArqCargaSaldo::VerificarConta(size_t i, const std::string& l) {
  registroValido_ = true;
  const std::string tipo = Campo(l, 90, 1), inscricao = Campo(l, 91, 14);
  VerificarInscricao(tipo, inscricao, *estabelecimento_, "Tipo Inscrição: ", "Inscrição: ",
                     [&](int numero, const std::string& conteudo) { Registrar(numero, i, conteudo); });
  TVinculo& v = *vinculo_;
  v.TipoInscricao = CampoInteiro(l, 90, 1);
  v.Inscricao = CampoNumero(l, 91, 14);
  v.Pis = CampoNumero(l, 105, 11);
  v.Categoria = CampoInteiro(l, 88, 2);
  v.DataAdmissao = CampoData(l, 67, 8);
  const std::string categoria = Campo(l, 88, 2);
  // Category 0 is not validated.
  if (Digitos(i, categoria, "Categoria: ") && v.Categoria != 0 && !v.ValidarCategoria(true))
    Registrar(336, i, categoria);
  const std::string pis = Campo(l, 105, 11);
  if (Digitos(i, pis, "PIS: ")) {
    trabalhador_->Pis = pis;
    // The validator's own error code becomes the message number.
    if (!trabalhador_->ValidarPis()) Registrar(U::TextoParaInteiro(trabalhador_->CodigoErro), i, pis);
  }
  const std::string admissao = Campo(l, 67, 8);
  if (Data(i, admissao, "Data Admissão: ") && !v.ValidarDataAdmissao(false))
    Registrar(U::TextoParaInteiro(v.CodigoErro), i, admissao);

  TContaSaldoTrabalhador& c = *conta_;
  c.NU_SITUACAO_CONTA_EMPREGADO = CampoInteiro(l, 118, 2);
  c.NU_EMPREGADO_TORVI = CampoNumero(l, 16, 11);
  c.NU_SITUACAO_PIS = CampoInteiro(l, 116, 2);
  c.VR_SALDO_RESCISORIO = CampoValor(l, 75, 13);
  c.AA_MAIOR_COMPETENCIA = CampoInteiro(l, 120, 4);
  c.MM_MAIOR_COMPETENCIA = CampoInteiro(l, 124, 2);
  // Situation 3 requires a zero employer number and a blank name (columns 27-66).
  const bool naoLocalizada = c.NU_SITUACAO_CONTA_EMPREGADO == 3;
  const std::string empresa = Campo(l, 2, 14);
  if (Digitos(i, empresa, "Número Empresa Torvi: ") && naoLocalizada && CampoNumero(l, 2, 14) != 0)
    Registrar(215, i, empresa);
  const std::string empregado = Campo(l, 16, 11);
  if (Digitos(i, empregado, "Número Empregado Torvi: ") && !c.ValidarNumeroEmpregadoTorvi())
    Registrar(282, i, empregado);
  const std::string situacaoPis = Campo(l, 116, 2);
  if (Digitos(i, situacaoPis, "Situacao do PIS: ") && !c.ValidarSituacaoPis())
    Registrar(U::TextoParaInteiro(c.CodigoErro), i, situacaoPis);
  if (naoLocalizada && !VerificarBrancos(Campo(l, 27, 40))) Registrar(283, i, Campo(l, 27, 40));
  const std::string situacao = Campo(l, 118, 2);
  if (Digitos(i, situacao, "Situacao da Conta: ") && !c.ValidarSituacaoConta()) Registrar(216, i, situacao);
  const std::string competencia = Campo(l, 120, 6);
  if (Digitos(i, competencia, "Maior Competência: ") && !c.ValidarMaiorCompetencia())
    Registrar(U::TextoParaInteiro(c.CodigoErro), i, competencia);
  if (!c.ValidarSaldo()) Registrar(379, i, Campo(l, 75, 13));
  // A balance that is not digits was recorded by the totals pass; its account
  // is not stored with a balance the file does not give.
  if (!VerificarDigitos(Campo(l, 75, 13))) registroValido_ = false;
  if (!VerificarZeros(Campo(l, 126, 29), 29)) Registrar(13, i, Campo(l, 126, 29));
  Digitos(i, Campo(l, 155, 6), "Número Sequêncial: ");
  return registroValido_;
}

// Stores one account. A link that is not in vinculos_ is recorded with empty content, which also
// invalidates the file, and the account is skipped.
void TArqCargaSaldo::ArmazenarConta(size_t i, const std::string& l) {
  const TChaveVinculo chave(CampoInteiro(l, 90, 1), CampoNumero(l, 91, 14), CampoNumero(l, 105, 11),
                            CampoInteiro(l, 88, 2), CampoData(l, 67, 8));
  const auto v = vinculos_.find(chave);
  if (v == vinculos_.end()) {
    Registrar(289, i, {});
    return;
  }
  TContaCarregada conta;
  conta.chave = chave;
  conta.estadoMovimento = v->second.estado;
  conta.nome = CampoTexto(l, 27, 40);
  conta.empregadoTorvi = CampoNumero(l, 16, 11);
  conta.situacaoConta = CampoInteiro(l, 118, 2);
  conta.situacaoPis = CampoInteiro(l, 116, 2);
  conta.saldo = CampoValor(l, 75, 13);
  conta.anoCompetencia = CampoInteiro(l, 120, 4);
  conta.mesCompetencia = CampoInteiro(l, 124, 2);
  conta.gravacao = gravacao_;
  conta.situacaoEmpresa = ocorrenciaEmpresa_;
  conta.empresaTorvi = empresaTorvi_;
  conta.creditoJuros = creditoJuros_;
  TAlteracaoCadastral alteracao(Sessao());
  alteracao.CarregaRelacionados = false;
  const auto registrado = nomes_.find(chave.Pis);
  const std::string nomeRegistrado = registrado == nomes_.end() ? std::string() : registrado->second;
  const bool mesmoNome = TAlteracaoCadastral::NomesIguais(conta.nome, nomeRegistrado);
  // Consistent when the account situation is 0, PIS situation 1 has the registered name, and PIS
  // situation 2 has a different name; situation 2 with an equal name is inconsistent.
  conta.consistente =
      conta.situacaoConta == 0 && (conta.situacaoPis != 1 || mesmoNome) && (conta.situacaoPis != 2 || !mesmoNome);
  // The file is valid only when every account it handles is consistent too.
  if (!conta.consistente) arquivoValido_ = false;

  // Links whose movement state is nonzero are queued in fila_ instead of stored.
  if (v->second.estado != 0) {
    fila_.push_back(std::move(conta));
    return;
  }
  // Stage 3 is marked once, when the first account is stored.
  if (!carregando_) {
    MarcarEtapa(EtapaEmAndamento(3));
    carregando_ = true;
  }
  // One savepoint per account: its writes stand or fall together, and a
  // failing account undoes only its own.
  TTransacaoNegocio unidade(Sessao());
  try {
    TContaSaldoTrabalhador& c = *conta_;
    conta.Preencher(c);
    // The first account of a link in this file replaces the stored ones; later accounts of that
    // link add to its running sum.
    const bool substituir = !substituidos_.count(chave);
    // The link's accounts once this one is stored: the file's earlier ones, or
    // this one alone when it replaces the old ones.
    TSomaVinculo soma = substituir ? TSomaVinculo{} : somas_[chave];
    soma.Somar(CampoNumero(l, 75, 13), conta.situacaoPis);
    // Old accounts are deleted only for the first account of a link that already has some.
    bool ok = !substituir || !comContas_.count(chave) || c.ExcluirContas(false, false, true);
    if (ok) c.IncluirConhecido(nomeRegistrado, v->second.atualizaRescisao, soma.total, soma.pisRegular);
    bool alterou = false;
    // PIS situation 2 with a different name records a name change, updating one that already
    // exists.
    if (ok && conta.situacaoPis == 2 && !mesmoNome) {
      alteracao.Inicializar();
      alteracao.DefinirChave(chave);
      alteracao.TipoAlteracao = std::to_string(TAlteracaoCadastral::TipoNome);
      alteracao.ConteudoAnterior = conta.nome;
      alteracao.Confirmacao = "N";
      alteracao.EmpresaBanco = std::to_string(conta.empresaTorvi);
      alteracao.EmpregadoBanco = std::to_string(conta.empregadoTorvi);
      ok = alteracao.ExisteAlteracaoNome() ? alteracao.Alterar() : alteracao.Incluir();
      alterou = ok;
    }
    // A failure undoes only this account's savepoint; the other accounts stay.
    if (!ok) {
      unidade.Desfazer();
      return;
    }
    unidade.Confirmar();
    // Bookkeeping happens only after confirmation, so after a failed account the next account of
    // the link tries the replacement again.
    if (substituir) substituidos_.insert(chave);
    somas_[chave] = soma;
    armazenou_ = true;
    if (alterou) arvoreAlterada_ = true;
  } catch (const EBancoDados&) {
    unidade.Desfazer();
  }
}

bool TArqCargaSaldo::PassarCarga() {
  // One transaction holds the whole load; each account's savepoint lives inside it, and it is
  // confirmed after the walk.
  if (!Sessao().EmTransacao()) Sessao().IniciarTransacao();
  CarregarVinculos();
  bool cabecalhoAceito = false;
  // A refused header ends the pass at the first employer: what it recorded is
  // kept.
  const bool percorreu = PercorrerLinhas([&](size_t i, const std::string& linha) {
    const std::string& t = registros_[i][RegTipoRegistro];
    if (t == "0") {
      cabecalhoAceito = VerificarCabecalho(i, linha);
    } else if (t == "1") {
      // Returning false stops the walk.
      if (!cabecalhoAceito) return false;
      empresaAceita_ = VerificarEmpresa(i, linha);
    } else if (t == "2" && cabecalhoAceito && empresaAceita_) {
      if (VerificarConta(i, linha)) ArmazenarConta(i, linha);
    }
    return true;
  });
  // Only a cancelled stop undoes the load; a stop caused by a refused header goes on to confirm
  // what was recorded.
  if (!percorreu && Cancelado()) {
    DesfazerCarga();
    return false;
  }
  // When EncerrarCancelamento answers false, the load is undone and what was stored or queued is
  // forgotten.
  if (!EncerrarCancelamento()) {
    DesfazerCarga();
    armazenou_ = false;
    fila_.clear();
    return false;
  }
  PontoDeParada("saldo-antes-de-gravar");
  Sessao().ConfirmarTransacao();
  if (carregando_) MarcarEtapa(EtapaConcluida(3));
  // The tree is reloaded only when something was stored or a name change was written, and only
  // when a reload callback is set.
  if ((armazenou_ || arvoreAlterada_) && RecarregarArvore) {
    MarcarEtapa(EtapaEmAndamento(4));
    RecarregarArvore();
    MarcarEtapa(EtapaConcluida(4));
  }
  // A refused or missing header makes the pass, and so the import, answer false.
  return cabecalhoAceito;
}

}  // namespace tuvo
