#include "files/ArqFolha.h"

#include <optional>

#include "base/PontoParada.h"
#include "base/Texto.h"
#include "calculation/Calculo.h"
#include "domain/ComplementoSaldo.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/EdicaoIndices.h"
#include "domain/Empresa.h"
#include "domain/Endereco.h"
#include "domain/IndiceVinculos.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "files/EAbortoArquivo.h"
#include "files/GravacaoFolha.h"
#include "files/ValidacaoFolha.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "persistence/MemoriaReferencias.h"
#include "persistence/Utilitarios.h"
#include "ui/Progresso.h"

namespace tuvo {

namespace {
// Where the payroll's header names the responsible.
constexpr TArquivo::TResponsavelCabecalho kCabecalho{"00", 55, 56, 70, 30};
}  // namespace

namespace {

using A = TArquivo;
using U = TUtilitarios;
using ui::EtapaConcluida;
using ui::EtapaEmAndamento;

constexpr int kTamanhoLinha = 360;

// A text of digits that is zero is no value ("empty when zero").
std::string VazioSeZero(std::string_view linha, int inicio, int tamanho) {
  std::string campo = A::Campo(linha, inicio, tamanho);
  return U::TextoParaInt64(campo) == 0 ? std::string() : campo;
}

bool TerminaComAsterisco(const std::string& linha) {
  return linha.size() >= kTamanhoLinha && linha[kTamanhoLinha - 1] == '*';
}

}  // namespace

TArqFolha::TArqFolha(TIbxUtils& sessao) : TArquivo(sessao) { TipoArquivo = 1; }

TArqFolha::~TArqFolha() = default;

bool TArqFolha::TipoConhecido(int tipo) {
  return tipo == 0 || tipo == 10 || tipo == 40 || tipo == 43 || tipo == 44 || tipo == 45 || tipo == 90;
}

bool TArqFolha::EhTrabalhadorOuComplemento(const std::string& tipo) {
  return tipo == "40" || tipo == "43" || tipo == "44" || tipo == "45";
}

// ========================================================= inconsistencies

void TArqFolha::GravarInconsistencia(const TDadosInconsistencia& dados) {
  arquivoValido_ = false;
  registroValido_ = false;
  TArquivo::GravarInconsistencia(dados);
}

void TArqFolha::Registrar(int numeroMensagem, size_t indice, const std::string& conteudo) {
  TDadosInconsistencia d;
  d.numeroMensagem = numeroMensagem;
  d.linha = static_cast<int>(indice) + 1;
  d.conteudo = conteudo;
  if (!registros_.empty() && registros_[0][RegTipoRegistro] == "00") d.DefinirResponsavel(registros_[0]);
  if (indice < registros_.size()) {
    const TRegRegistro& r = registros_[indice];
    d.tipoRegistro = r[RegTipoRegistro];
    if (r[RegTipoRegistro] == "10" || EhTrabalhadorOuComplemento(r[RegTipoRegistro])) d.DefinirEmpresa(r);
    if (EhTrabalhadorOuComplemento(r[RegTipoRegistro])) d.DefinirTrabalhador(r);
  }
  GravarInconsistencia(d);
}

// A failure of the structure: no content, no record type, and the responsible's
// key values when the first line is a header.
void TArqFolha::RegistrarEstrutura(int numeroMensagem, int linha, const std::string& conteudo) {
  TArquivo::RegistrarEstrutura(kCabecalho, numeroMensagem, linha, conteudo);
}

bool TArqFolha::Cancelar() { return Cancelado(); }

// ================================================================== layout

void TArqFolha::PreencherResponsavel(TResponsavel& r, std::string_view l) {
  r.Limpar();
  r.Inicializar();
  r.TipoInscricao = CampoInteiro(l, 55, 1);
  r.Inscricao = Campo(l, 56, 14);
  r.RazaoSocial = CampoTexto(l, 70, 30);
  r.Contato = CampoTexto(l, 100, 20);
  TEndereco& e = r.Endereco();
  e.Logradouro = CampoTexto(l, 120, 50);
  e.Bairro = CampoTexto(l, 170, 20);
  e.CEP = Campo(l, 190, 8);
  e.Localidade = CampoTexto(l, 198, 20);
  e.UF = CampoTexto(l, 218, 2);
  r.DDD = Campo(l, 220, 4);
  r.Telefone = Campo(l, 224, 8);
  r.Email = CampoTexto(l, 232, 60);
  r.DataPagamento = CampoData(l, 292, 8);
  r.Estado = "R";
}

void TArqFolha::PreencherEmpresa(TEmpresa& e, std::string_view l) {
  e.Limpar();
  e.Inicializar();
  e.TipoInscricao = CampoInteiro(l, 3, 1);
  e.Inscricao = Campo(l, 4, 14);
  e.RazaoSocial = CampoTexto(l, 54, 40);
  TEndereco& end = e.Endereco();
  end.Logradouro = CampoTexto(l, 94, 50);
  end.Bairro = CampoTexto(l, 144, 20);
  end.CEP = Campo(l, 164, 8);
  end.Localidade = CampoTexto(l, 172, 20);
  end.UF = CampoTexto(l, 192, 2);
  e.DDD = Campo(l, 194, 4);
  e.Telefone = Campo(l, 198, 8);
  e.CNAE = Campo(l, 206, 7);
  e.Simples = CampoInteiro(l, 213, 1);
  e.FPAS = Campo(l, 214, 3);
  e.Estado = "E";
}

void TArqFolha::PreencherTrabalhador(TTrabalhador& t, std::string_view l, std::string_view linhaEmpresa) {
  t.Limpar();
  t.Inicializar();
  t.Pis = Campo(l, 33, 11);
  t.Nome = CampoTexto(l, 54, 70);
  t.Ctps = VazioSeZero(l, 124, 7);
  t.SerieCtps = VazioSeZero(l, 131, 5);
  t.Sexo = CampoInteiro(l, 136, 1);
  t.GrauInstrucao = Campo(l, 137, 2);
  t.DataNascimento = CampoData(l, 139, 8);
  t.Cpf = VazioSeZero(l, 275, 11);

  TVinculo& v = t.Vinculo();
  v.TipoInscricao = CampoInteiro(l, 3, 1);
  v.Inscricao = CampoNumero(l, 4, 14);
  v.TipoInscricaoTomador = CampoInteiro(l, 18, 1);
  v.InscricaoTomador = CampoNumero(l, 19, 14);
  v.Pis = CampoNumero(l, 33, 11);
  v.DataAdmissao = CampoData(l, 44, 8);
  v.Categoria = CampoInteiro(l, 52, 2);
  v.HorasSemanais = CampoInteiro(l, 147, 2);
  v.Cbo = CampoMaiusculo(l, 149, 6);
  v.DataOpcao = CampoData(l, 155, 8);
  v.CodigoMovimentacao = CampoMaiusculo(l, 163, 2);
  v.DataMovimentacao = CampoData(l, 165, 8);
  v.CodigoSaque = CampoTexto(l, 173, 3);
  v.AvisoPrevio = CampoInteiro(l, 176, 1);
  v.DataInicioAviso = CampoData(l, 177, 8);
  v.ReposicaoVaga = Campo(l, 185, 1);
  v.Banco = VazioSeZero(l, 286, 3);
  v.Agencia = VazioSeZero(l, 289, 4);
  v.Conta = VazioSeZero(l, 293, 13);
  v.EstadoMovimento = 0;

  // What the link's rules read of its worker and employer (not loaded: the file
  // is what they are checked against).
  TTrabalhador& dono = v.Trabalhador();
  dono.Pis = t.Pis;
  dono.DataNascimento = t.DataNascimento;
  TEmpresa& e = v.Empresa();
  e.TipoInscricao = v.TipoInscricao;
  e.Inscricao = Campo(l, 4, 14);
  e.FPAS = Campo(linhaEmpresa, 214, 3);

  TRescisao& r = v.Rescisao();
  r.DefinirChave(v.Chave());
  r.DT_DISSIDIO = CampoData(l, 186, 8);
  r.VR_DISSIDIO = CampoValor(l, 194, 15);
  r.VR_REMUNERACAO_ANTERIOR_RSCSO = CampoValor(l, 209, 15);
  r.VR_REMUNERACAO_RESCISAO = CampoValor(l, 224, 15);
  r.VR_AVISO_PREVIO = CampoValor(l, 239, 15);
  r.IC_TIPO_PNSO_ALMNA = CampoMaiusculo(l, 254, 1);
  if (r.IC_TIPO_PNSO_ALMNA == "P")
    r.VR_PENSAO_ALMNA = CampoInteiro(l, 255, 5) / 100.0;
  else if (r.IC_TIPO_PNSO_ALMNA == "V")
    r.VR_PENSAO_ALMNA = CampoValor(l, 260, 15);
  else
    r.VR_PENSAO_ALMNA = 0;
  r.VR_SALDO_RESCISORIO = CampoValor(l, 306, 15);
  r.IC_ORIGEM_SALDO_RESCISORIO = r.VR_SALDO_RESCISORIO > 0 ? "E" : "N";
}

void TArqFolha::PreencherRegistro(size_t i, const std::string& l) {
  TRegRegistro& r = registros_[i];
  const int tipo = TipoRegistro(l, -1);
  r[RegTipoRegistro] = Campo(l, 1, 2);
  if (tipo == 0) {
    r[RegTipoInscricao] = Campo(l, 55, 1);
    r[RegInscricao] = Campo(l, 56, 14);
    r[RegNome] = Campo(l, 70, 30);
  } else if (tipo == 10) {
    r[RegTipoInscricao] = Campo(l, 3, 1);
    r[RegInscricao] = Campo(l, 4, 14);
    r[RegNome] = Campo(l, 54, 40);
    ultimaEmpresa_ = i;
  } else if (tipo == 40 || tipo == 43 || tipo == 44 || tipo == 45) {
    r[RegTipoInscricao] = Campo(l, 3, 1);
    r[RegInscricao] = Campo(l, 4, 14);
    r[RegPis] = Campo(l, 33, 11);
    r[RegCategoria] = Campo(l, 52, 2);
    r[RegDataAdmissao] = Campo(l, 44, 8);
    if (ultimaEmpresa_ < i && registros_[ultimaEmpresa_][RegTipoRegistro] == "10")
      r[RegNome] = registros_[ultimaEmpresa_][RegNome];
    if (tipo == 40) {
      r[RegNomeTrabalhador] = Campo(l, 54, 70);
      r[RegDataNascimento] = Campo(l, 139, 8);
      r[RegMovimentacao] = Campo(l, 163, 2);
      ultimoTrabalhador_ = i;
    } else if (ultimoTrabalhador_ < i && registros_[ultimoTrabalhador_][RegTipoRegistro] == "40") {
      const TRegRegistro& t = registros_[ultimoTrabalhador_];
      r[RegNomeTrabalhador] = t[RegNomeTrabalhador];
      r[RegDataNascimento] = t[RegDataNascimento];
      r[RegMovimentacao] = t[RegMovimentacao];
    }
  }
}

// ================================================================== import

bool TArqFolha::Importar() {
  try {
    return ImportarArquivo();
  } catch (const EAbortoArquivo&) {
    throw;
  } catch (const std::exception&) {
    // A statement the engine stopped because the user cancelled.
    if (Cancelar()) return false;
    throw;
  }
}

bool TArqFolha::ImportarArquivo() {
  const uint64_t comandosAntes = Sessao().ContadorComandos();
  arquivoValido_ = registroValido_ = true;
  TipoArquivo = 1;
  CodigoErro.clear();
  registros_.clear();
  temEmpresaAnterior_ = temTrabalhadorAnterior_ = false;
  ultimaEmpresa_ = ultimoTrabalhador_ = 0;

  // Working objects of this import, freed (and the file closed) however it ends.
  struct TFim {
    TArqFolha& a;
    uint64_t antes;
    ~TFim() {
      a.gravacao_.reset();
      a.validacao_.reset();
      a.conta_.reset();
      a.complemento_.reset();
      a.trabalhador_.reset();
      a.empresa_.reset();
      a.responsavel_.reset();
      a.calculo_.reset();
      a.indice_.reset();
      a.memoria_.reset();
      a.Fechar();
      a.comandos_ = a.Sessao().ContadorComandos() - antes;
    }
  } fim{*this, comandosAntes};

  LimparInconsistencias();
  memoria_ = std::make_unique<TMemoriaReferencias>(Sessao());
  indice_ = std::make_unique<TIndiceVinculos>();
  responsavel_ = std::make_unique<TResponsavel>(Sessao());
  empresa_ = std::make_unique<TEmpresa>(Sessao());
  trabalhador_ = std::make_unique<TTrabalhador>(Sessao());
  trabalhador_->CarregaRelacionados = false;
  complemento_ = std::make_unique<TComplementoSaldo>(Sessao());
  complemento_->CarregaRelacionados = false;
  conta_ = std::make_unique<TContaSaldoTrabalhador>(Sessao());
  conta_->CarregaRelacionados = false;

  if (!AbrirLeitura()) {
    TDadosInconsistencia d;
    d.numeroMensagem = 151;
    d.conteudo = ConteudoFalhaLeitura();
    GravarInconsistencia(d);
    return false;
  }

  auto& linhas = Linhas();
  while (!linhas.empty() && !TerminaComAsterisco(linhas.back())) linhas.pop_back();
  registros_.assign(linhas.size(), TRegRegistro{});

  // What the passes ask of the database, read once.
  indice_->CarregarArmazenados(Sessao());
  const TEdicaoIndices edicao = TEdicaoIndices::Ler(Sessao());
  const TDataHora edital = edicao.Edital > 0 ? edicao.Edital : Sessao().Datas().EditalProrata;
  const TJanelaRecolhimento janela = edicao.Janela(edital);
  complemento_->DataEdital = edital;
  validacao_ = std::make_unique<TValidacaoFolha>(*this, *indice_, janela);

  DefinirTotalProgresso(5 * static_cast<int64_t>(linhas.size()) + indice_->EntradasArvore());

  if (!PassarEstrutura()) return false;
  // The checks' queries (reference codes, stored rows) in one transaction that
  // reads the latest rows: each would otherwise begin and commit one of its
  // own, a synchronous write to the disk each. It writes nothing of the file.
  const bool transacaoPropria = !Sessao().EmTransacao();
  if (transacaoPropria) Sessao().IniciarTransacao(IsolamentoTransacao::LeituraConfirmada);
  bool verificado = false;
  try {
    verificado = PassarChaves() && PassarRegistros();
  } catch (...) {
    if (transacaoPropria && Sessao().EmTransacao()) {
      try {
        Sessao().ConfirmarTransacao();
      } catch (...) {
      }
    }
    throw;
  }
  if (transacaoPropria && Sessao().EmTransacao()) Sessao().ConfirmarTransacao();
  if (!verificado || !PassarCarga()) return false;

  MarcarEtapa(EtapaEmAndamento(4));
  auto r = Sessao().AbrirConsulta("SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  Sessao().Datas().Pagamento = r->Vazio() ? DataNula : r->Campo("DT_PAGAMENTO").AsData();
  if (RecarregarArvore) RecarregarArvore();
  MarcarEtapa(EtapaConcluida(4));
  return true;
}

// ======================================================== pass 1: structure

bool TArqFolha::PassarEstrutura() {
  MarcarEtapa(EtapaEmAndamento(1));
  // A worker or complement record is followed by another, an employer or the
  // trailer; an employer by its first worker.
  const auto seguinte = [](const std::string& tipo, const std::string& s) {
    return !((tipo == "10" && s != "40") ||
             (EhTrabalhadorOuComplemento(tipo) && s != "10" && !EhTrabalhadorOuComplemento(s) && s != "90"));
  };
  if (!PassarEstruturaRegistros(kCabecalho, registros_, &TipoConhecido, seguinte,
                                [this](size_t i, const std::string& l) { PreencherRegistro(i, l); }))
    return false;
  // The file's admissions by PIS, for the admission rule of every worker.
  for (const auto& r : registros_)
    if (r[RegTipoRegistro] == "40")
      indice_->AcrescentarAdmissaoArquivo(U::TextoParaInt64(r[RegPis]),
                                          U::TextoParaData(r[RegDataAdmissao], OrdemData::DiaMesAno));
  indice_->MarcarArquivo();
  return true;
}

// ======================================================= pass 2: key fields

bool TArqFolha::PassarChaves() {
  // The structure pass recorded nothing: any inconsistency now is of this pass.
  for (size_t i = 0; i < registros_.size(); ++i) {
    if (Cancelar()) return false;
    const std::string& tipo = registros_[i][RegTipoRegistro];
    if (tipo == "00" || tipo == "10" || EhTrabalhadorOuComplemento(tipo)) validacao_->ValidarChaves(i);
    AvancarProgresso();
  }
  return arquivoValido_;
}

// ========================================================== pass 3: records

bool TArqFolha::VerificarSequencia(size_t i) {
  const TRegRegistro& r = registros_[i];
  const std::string& tipo = r[RegTipoRegistro];
  IniciarRegistro();
  if (tipo == "10") {
    if (temEmpresaAnterior_ && U::TextoParaInt64(r[RegTipoInscricao] + r[RegInscricao]) <
                                   U::TextoParaInt64(empresaAnteriorTipo_ + empresaAnteriorInscricao_))
      Registrar(232, i, {});
    if (registroValido_ && temEmpresaAnterior_ && r[RegTipoInscricao] == empresaAnteriorTipo_ &&
        r[RegInscricao] == empresaAnteriorInscricao_)
      Registrar(386, i, {});
    empresaAnteriorTipo_ = r[RegTipoInscricao];
    empresaAnteriorInscricao_ = r[RegInscricao];
    temEmpresaAnterior_ = true;
    return registroValido_;
  }
  if (!EhTrabalhadorOuComplemento(tipo)) return true;

  const bool mesmoTrabalhador =
      temTrabalhadorAnterior_ && r[RegTipoInscricao] == trabalhadorAnteriorTipo_ &&
      r[RegInscricao] == trabalhadorAnteriorInscricao_ && r[RegPis] == trabalhadorAnteriorPis_ &&
      r[RegDataAdmissao] == trabalhadorAnteriorAdmissao_ && r[RegCategoria] == trabalhadorAnteriorCategoria_;
  // Workers of one employer in ascending PIS, admission date and category.
  auto ordem = [&] {
    if (!temTrabalhadorAnterior_ || r[RegInscricao] != trabalhadorAnteriorInscricao_) return;
    const int64_t pis = U::TextoParaInt64(r[RegPis]), pisAnterior = U::TextoParaInt64(trabalhadorAnteriorPis_);
    const TDataHora admissao = U::TextoParaData(r[RegDataAdmissao], OrdemData::DiaMesAno);
    const TDataHora admissaoAnterior = U::TextoParaData(trabalhadorAnteriorAdmissao_, OrdemData::DiaMesAno);
    const int categoria = U::TextoParaInteiro(r[RegCategoria]);
    const int categoriaAnterior = U::TextoParaInteiro(trabalhadorAnteriorCategoria_);
    if (pis < pisAnterior || (pis == pisAnterior && admissao < admissaoAnterior) ||
        (pis == pisAnterior && admissao == admissaoAnterior && categoria < categoriaAnterior))
      Registrar(232, i, {});
  };

  if (tipo == "40") {
    if (!temEmpresaAnterior_ || r[RegTipoInscricao] != empresaAnteriorTipo_ ||
        r[RegInscricao] != empresaAnteriorInscricao_)
      Registrar(349, i, {});
    if (registroValido_) ordem();
    if (registroValido_ && mesmoTrabalhador) Registrar(359, i, {});
    trabalhadorAnteriorTipo_ = r[RegTipoInscricao];
    trabalhadorAnteriorInscricao_ = r[RegInscricao];
    trabalhadorAnteriorPis_ = r[RegPis];
    trabalhadorAnteriorAdmissao_ = r[RegDataAdmissao];
    trabalhadorAnteriorCategoria_ = r[RegCategoria];
    temTrabalhadorAnterior_ = true;
    return registroValido_;
  }
  if (!mesmoTrabalhador) Registrar(349, i, {});
  if (registroValido_) ordem();
  return registroValido_;
}

bool TArqFolha::PassarRegistros() {
  MarcarEtapa(EtapaConcluida(1));
  MarcarEtapa(EtapaEmAndamento(2));
  const auto& l = Linhas();
  for (size_t i = 0; i < l.size(); ++i) {
    if (Cancelar()) return false;
    if (!VerificarSequencia(i)) return false;
    const std::string& tipo = registros_[i][RegTipoRegistro];
    try {
      if (tipo == "00")
        validacao_->ValidarCabecalho(i, l[i]);
      else if (tipo == "10")
        validacao_->ValidarEmpresa(i, l[i]);
      else if (tipo == "40")
        validacao_->ValidarTrabalhador(i, l[i]);
      else if (tipo == "90")
        validacao_->ValidarTrailer(i, l[i]);
      else
        validacao_->ValidarComplemento(i, l[i]);
    } catch (const EAbortoArquivo&) {
      throw;
    } catch (const std::exception&) {
      if (Cancelar()) return false;
      // A rule whose query the engine refused (a field it cannot take): the
      // record is refused, the file is not loaded.
      Registrar(144, i, {});
    }
    AvancarProgresso();
  }
  MarcarEtapa(EtapaConcluida(2));
  return arquivoValido_;
}

// ========================================================== pass 4: loading

bool TArqFolha::CarregarComplemento(size_t i, const std::string& l, std::string& competenciaFalha) {
  TComplementoSaldo& c = *complemento_;
  c.Limpar();
  c.CodigoErro.clear();
  c.DefinirChave(TChaveVinculo{CampoInteiro(l, 3, 1), CampoNumero(l, 4, 14), CampoNumero(l, 33, 11),
                               CampoInteiro(l, 52, 2), CampoData(l, 44, 8)});
  c.NumeroComplemento = std::to_string(CampoInteiro(l, 1, 2) - 42);
  c.Vinculo().DataOpcao = CampoData(Linhas()[ultimoTrabalhador_], 155, 8);
  bool ok = false;
  for (int n = 1; n <= 14; ++n) {
    const std::string competencia = Campo(l, 54 + 21 * (n - 1), 6);
    if (U::TextoParaInteiro(competencia) <= 0) continue;
    c.AnoCompetencia = competencia.substr(0, 4);
    c.MesCompetencia = competencia.substr(4, 2);
    c.Remuneracao = CampoValor(l, 60 + 21 * (n - 1), 15);
    // As the complement's own save, its row queued with the worker's.
    ok = true;
    c.CodigoErro.clear();
    try {
      c.Deposito = c.CalcularDeposito();
    } catch (const EBancoDados&) {
      c.CodigoErro = CodigoErroBanco;
      ok = false;
    }
    if (ok && c.Deposito < 0) {
      c.CodigoErro = "0372";
      ok = false;
    }
    if (ok) gravacao_->IncluirComplemento(c, i);
    if (!ok) {
      competenciaFalha = c.MesCompetencia + c.AnoCompetencia;
      break;
    }
  }
  CodigoErro = c.CodigoErro;
  return ok;
}

bool TArqFolha::Carregar(size_t i, const std::string& l, bool& cresce, std::string& competenciaFalha) {
  const std::string& tipo = registros_[i][RegTipoRegistro];
  if (tipo == "00") {
    // The responsible and the open movement are written last (GravarCabecalho):
    // rows every copy of the program shares, held only while this load commits.
    if (!indice_->ExistemEmpresas()) cresce = true;
    return true;
  }
  if (tipo == "10") {
    ultimaEmpresa_ = i;
    TEmpresa& e = *empresa_;
    PreencherEmpresa(e, l);
    bool ok;
    if (indice_->ExisteEmpresa(e.TipoInscricao, e.InscricaoNumero())) {
      // A stored employer's change is written after the rows queued before it
      // (a new one's row touches none of them).
      gravacao_->Enviar();
      ok = e.Alterar();
      if (ok && EhResponsavel(i))
        Sessao().ExecutarSQL("UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE IC_ESTADO_EMPRESA = 'R' AND " +
                             std::string("NU_TIPO_INSO_EMPRA = ") + std::to_string(e.TipoInscricao) +
                             " AND NU_INSCRICAO = " + std::to_string(e.InscricaoNumero()));
    } else {
      ok = e.Incluir();
      if (ok) indice_->RegistrarEmpresa(e.TipoInscricao, e.InscricaoNumero());
      cresce = true;
    }
    CodigoErro = e.CodigoErro;
    return ok;
  }
  if (tipo == "40") {
    ultimoTrabalhador_ = i;
    TTrabalhador& t = *trabalhador_;
    PreencherTrabalhador(t, l, Linhas()[ultimaEmpresa_]);
    TVinculo& v = t.Vinculo();
    const TChaveVinculo chave = v.Chave();
    if (!indice_->ExisteVinculo(chave) &&
        TGravacaoFolha::Simples(t, indice_->ExisteTrabalhador(chave.Pis), !indice_->TemDependentes(chave))) {
      // A new worker: its rows queued, written with many others.
      t.CodigoErro.clear();
      gravacao_->IncluirTrabalhador(t, i);
      indice_->RegistrarTrabalhador(chave.Pis);
      indice_->RegistrarVinculo(chave);
      cresce = true;
      CodigoErro.clear();
      return true;
    }
    // What is written at once goes after every row queued before it (a stored
    // worker's row may be one of them).
    gravacao_->Enviar();
    bool ok;
    if (indice_->ExisteVinculo(chave)) {
      // The file replaces what the link had: its cadastral changes, balance
      // complements and loaded accounts go; a balance not informed is taken
      // from the accounts again.
      ok = t.Alterar(false);
      if (ok) {
        Sessao().ExecutarSQL("DELETE FROM ZQMTBG05_ALTERACAO_CADASTRAL WHERE " + chave.Condicao());
        complemento_->DefinirChave(chave);
        ok = complemento_->Excluir(true, false);
        conta_->DefinirChave(chave);
        ok = ok && conta_->ExcluirContas(false, false, false);
        if (ok && v.Rescisao().IC_ORIGEM_SALDO_RESCISORIO == "N") t.AtualizarSaldoRescisorio(chave);
        if (!ok) t.CodigoErro = CodigoErroBanco;
      }
    } else {
      ok = t.IncluirNovo(indice_->ExisteTrabalhador(chave.Pis), !indice_->TemDependentes(chave));
      if (ok) {
        indice_->RegistrarTrabalhador(chave.Pis);
        indice_->RegistrarVinculo(chave);
      }
      cresce = true;
    }
    CodigoErro = t.CodigoErro;
    return ok;
  }
  if (tipo == "90") return true;
  return CarregarComplemento(i, l, competenciaFalha);
}

bool TArqFolha::EhResponsavel(size_t i) const {
  const TRegRegistro& cabecalho = registros_[0];
  return cabecalho[RegTipoRegistro] == "00" && registros_[i][RegTipoRegistro] == "10" &&
         registros_[i][RegTipoInscricao] == cabecalho[RegTipoInscricao] &&
         registros_[i][RegInscricao] == cabecalho[RegInscricao];
}

bool TArqFolha::GravarCabecalho() {
  const auto& l = Linhas();
  TResponsavel& r = *responsavel_;
  PreencherResponsavel(r, l[0]);
  if (!r.Gravar()) {
    CodigoErro = r.CodigoErro;
    return false;
  }
  // A responsible the file also lists as an employer keeps what its employer
  // record says of the columns both write, as when the header was loaded first.
  for (size_t i = 1; i < registros_.size(); ++i) {
    if (!EhResponsavel(i)) continue;
    TEmpresa& e = *empresa_;
    PreencherEmpresa(e, l[i]);
    if (!e.Alterar()) {
      CodigoErro = e.CodigoErro;
      return false;
    }
    break;
  }
  if (!r.GravarAbertura()) {
    CodigoErro = r.CodigoErro;
    return false;
  }
  return true;
}

bool TArqFolha::PassarCarga() {
  MarcarEtapa(EtapaEmAndamento(3));
  // Each statement reads the latest committed rows: after waiting for another
  // copy of the program that holds a row this load writes (the responsible,
  // the open movement), the load takes what that copy left.
  if (!Sessao().EmTransacao()) Sessao().IniciarTransacao(IsolamentoTransacao::LeituraConfirmada);
  const uint64_t marca = Sessao().ContadorComandos();
  calculo_ = std::make_unique<TCalculo>(Sessao());
  complemento_->DefinirCalculo(calculo_.get());
  gravacao_ = std::make_unique<TGravacaoFolha>(Sessao());

  const auto& l = Linhas();
  size_t falha = l.size();
  std::string competenciaFalha;
  // Sends the queued rows; false, with the line of the row the engine refused
  // in `falha`, when it refused one.
  const auto enviar = [&] {
    try {
      gravacao_->Enviar();
      return true;
    } catch (const std::exception&) {
      CodigoErro = CodigoErroBanco;
      falha = gravacao_->LinhaFalha().value_or(0);
      return false;
    }
  };
  for (size_t i = 0; i < l.size(); ++i) {
    if (Cancelar()) {
      gravacao_->Descartar();
      DesfazerCarga();
      return false;
    }
    bool cresce = false;
    bool ok;
    std::optional<size_t> linhaLote;
    try {
      ok = Carregar(i, l[i], cresce, competenciaFalha);
    } catch (const std::exception&) {
      ok = false;
      CodigoErro = CodigoErroBanco;
      linhaLote = gravacao_->LinhaFalha();
    }
    if (!ok) {
      // A row queued from an earlier line was written before this line's, as
      // the file orders them: its refusal is the failure.
      falha = i;
      if (linhaLote)
        falha = *linhaLote;
      else
        enviar();
      break;
    }
    AvancarProgresso(cresce);
  }
  if (falha == l.size() && !l.empty()) enviar();

  if (falha == l.size() && !l.empty()) {
    bool cabecalho = false;
    try {
      cabecalho = GravarCabecalho();
    } catch (const std::exception&) {
      CodigoErro = CodigoErroBanco;
    }
    if (!cabecalho) falha = 0;
  }

  if (falha == l.size()) {
    try {
      if (!complemento_->AtualizarTotais(TFiltroComplementos::Todos())) throw EBancoDados("totais");
      // Past this point a cancel is refused: what is committed is reported as
      // loaded, whatever the rest of the run meets.
      if (!EncerrarCancelamento()) {
        DesfazerCarga();
        return false;
      }
      PontoDeParada("folha-antes-de-gravar");
      if (Sessao().EmTransacao()) Sessao().ConfirmarTransacao();
      PontoDeParada("folha-gravada");
      MarcarEtapa(EtapaConcluida(3));
      return true;
    } catch (const std::exception&) {
      CodigoErro = CodigoErroBanco;
      falha = 0;
    }
  }

  gravacao_->Descartar();
  DesfazerCarga();
  // A statement stopped by a cancel is not a failure of the file.
  if (Cancelar()) return false;
  // Nor is one refused because another copy of the program holds or changed
  // the same rows: the file is sound and its import can be repeated.
  if (CodigoErro == CodigoErroBanco && Sessao().ConcorrenciaDesde(marca) && OutraCopiaNaCarga()) {
    CodigoErro = CodigoErroConcorrencia;
    return false;
  }
  const bool semIndice = CodigoErro == "0372";
  TDadosInconsistencia d;
  d.numeroMensagem = semIndice ? 372 : 250;
  d.tipoRegistro = "00";
  d.linha = falha < l.size() ? static_cast<int>(falha) + 1 : 0;
  if (semIndice) d.conteudo = competenciaFalha;
  if (!registros_.empty()) d.DefinirResponsavel(registros_[0]);
  GravarInconsistencia(d);
  return false;
}

bool TArqFolha::OutraCopiaNaCarga() {
  // A row held or changed under the load is another copy's work. A key found
  // taken is too only when another copy is connected: alone on the database,
  // the key is a row of its own that the load cannot write (a rescission row
  // left without its link), a failure of the database recorded against the
  // file, not a job to repeat.
  try {
    std::rethrow_exception(Sessao().UltimaConcorrencia());
  } catch (const EBancoDados& e) {
    if (!e.ChaveRepetida()) return true;
  } catch (...) {
    return true;
  }
  try {
    return Sessao()
               .AbrirConsulta(
                   "SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> "
                   "CURRENT_CONNECTION AND COALESCE(MON$SYSTEM_FLAG, 0) = 0")
               ->Campo("N")
               .AsInteger() > 0;
  } catch (const std::exception&) {
    return true;
  }
}

// ========================================================= post-import

void TArqFolha::RedefinirAposImportacao(TIbxUtils& s) {
  auto vagas =
      s.AbrirConsulta("SELECT FIRST 1 NU_PIS FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'S'");
  if (!vagas->Vazio())
    s.ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'N' WHERE IC_REPOSICAO_VAGAS = 'S'");

  // Each consigned link is judged by its own contracts: one without a complete
  // contract (institution, number and date) loses the mark, one with it keeps
  // it whatever the other links hold.
  s.ExecutarSQL(
      "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO VINC SET VINC.IC_CONSIGNADO = 'N' WHERE VINC.IC_CONSIGNADO = 'S' AND "
      "NOT EXISTS (SELECT 1 FROM ZQMTBG22_EMPREGADO_CNSGTRA CNS WHERE " +
      TChaveVinculo::Juncao("CNS", "VINC") +
      " AND TRIM(CNS.CO_INSTITUICAO_CNSGTRA) <> '' AND TRIM(CNS.NU_CONTRATO) <> '' AND CNS.DT_NU_CONTRATO IS NOT "
      "NULL)");
}

}  // namespace tuvo
