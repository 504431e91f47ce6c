#include "domain/Vinculo.h"

#include "base/Texto.h"
#include "domain/Empresa.h"
#include "domain/Rescisao.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

TVinculo::TVinculo(TIbxUtils& sessao) : TNegocio(sessao) { TVinculo::Inicializar(); }

TVinculo::~TVinculo() { TVinculo::Limpar(); }

void TVinculo::LimparCampos() {
  TipoInscricao = 0;
  Inscricao = Pis = 0;
  Categoria = 0;
  DataAdmissao = 0;
  EstadoMovimento = TipoInscricaoTomador = HorasSemanais = AvisoPrevio = 0;
  InscricaoTomador = 0;
  ReposicaoVaga.clear();
  Cbo.clear();
  CodigoMovimentacao.clear();
  CodigoSaque.clear();
  DataOpcao = DataMovimentacao = DataInicioAviso = 0;
  DescricaoMovimentacao.clear();
  PendenteValidacao = false;
  Banco.clear();
  Agencia.clear();
  Conta.clear();
  Consignado.clear();
  InstituicaoContrato.clear();
  NumeroContrato.clear();
  DataContrato = 0;
  VagaPne.clear();
  CboReposicao.clear();
  DddRecrutador = TelefoneRecrutador = 0;
  VagaNoAplicativo.clear();
  EmailRecrutador.clear();
  ParametroMensagem.clear();
}

void TVinculo::Inicializar() {
  CodigoErro.clear();
  LimparCampos();
  SelectCampos =
      "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
      "VINC.CO_MOVIMENTACAO, VINC.CO_CBO, VINC.CO_SAQUE, VINC.DT_OPCAO, VINC.NU_TIPO_INSO_TMDR, "
      "VINC.NU_INSCRICAO_TMDR, VINC.IC_AVISO_PREVIO, VINC.DT_INICIO_AVISO_PRVO, VINC.IC_REPOSICAO_VAGAS, "
      "VINC.QT_HORAS_TRBS_SMNA, VINC.IC_ESTADO_MOVIMENTO, VINC.DT_MOVIMENTACAO_VINCULO, VINC.IC_VALIDACAO_VINCULO, "
      "VINC.IC_CONSIGNADO, EMP_REPO.IC_VAGA_PNE, EMP_REPO.CO_CBO_REPOSICAO, EMP_REPO.IC_APP_EN_TORVI, "
      "EMP_REPO.NU_DDD_TEL_RCTDOR, EMP_REPO.NU_TEL_RCTDOR, EMP_REPO.END_EMAIL, TIPMOV.DE_MOVIMENTACAO ";
  SelectTabelas =
      "FROM ZQMTBG04_VINCULO_EMPREGATICIO VINC   JOIN ZQMTBT07_TIPO_MOVIMENTACAO TIPMOV   ON VINC.CO_MOVIMENTACAO = "
      "TIPMOV.CO_MOVIMENTACAO   LEFT JOIN ZQMTBG30_REPOSICAO_VAGA EMP_REPO ON " +
      TChaveVinculo::Juncao("EMP_REPO", "VINC") + " ";
}

void TVinculo::Limpar() {
  rescisao_.reset();
  empresa_.reset();
}

void TVinculo::CarregarCampos() {
  TNegocio::CarregarCampos();
  TipoInscricao = Campo("NU_TIPO_INSO_EMPRA").AsInteger();
  Inscricao = Campo("NU_INSCRICAO").AsInt64();
  Pis = Campo("NU_PIS").AsInt64();
  Categoria = Campo("NU_CATEGORIA").AsInteger();
  DataAdmissao = Campo("DT_ADMISSAO_VINCULO").AsDateTime();
  CodigoMovimentacao = Campo("CO_MOVIMENTACAO").AsString();
  Cbo = Campo("CO_CBO").AsString();
  CodigoSaque = Campo("CO_SAQUE").AsString();
  DataOpcao = Campo("DT_OPCAO").AsDateTime();
  TipoInscricaoTomador = Campo("NU_TIPO_INSO_TMDR").AsInteger();
  InscricaoTomador = Campo("NU_INSCRICAO_TMDR").AsInt64();
  AvisoPrevio = Campo("IC_AVISO_PREVIO").AsInteger();
  DataInicioAviso = Campo("DT_INICIO_AVISO_PRVO").AsDateTime();
  // The worker's save always writes "N"; the vacancy data is in its own table.
  ReposicaoVaga = "N";
  HorasSemanais = Campo("QT_HORAS_TRBS_SMNA").AsInteger();
  EstadoMovimento = Campo("IC_ESTADO_MOVIMENTO").AsInteger();
  DataMovimentacao = Campo("DT_MOVIMENTACAO_VINCULO").AsDateTime();
  PendenteValidacao = texto::Aparar(Campo("IC_VALIDACAO_VINCULO").AsString()) == "S";
  Consignado = texto::Aparar(Campo("IC_CONSIGNADO").AsString());
  if (Consignado.empty()) Consignado = "N";
  VagaPne = Campo("IC_VAGA_PNE").AsString();
  CboReposicao = Campo("CO_CBO_REPOSICAO").AsString();
  VagaNoAplicativo = Campo("IC_APP_EN_TORVI").AsString();
  DddRecrutador = Campo("NU_DDD_TEL_RCTDOR").AsInteger();
  TelefoneRecrutador = Campo("NU_TEL_RCTDOR").AsInteger();
  EmailRecrutador = Campo("END_EMAIL").AsString();
  DescricaoMovimentacao = Campo("DE_MOVIMENTACAO").AsString();
}

TChaveVinculo TVinculo::Chave() const {
  TChaveVinculo c;
  c.TipoInscricao = TipoInscricao;
  c.Inscricao = Inscricao;
  c.Pis = Pis;
  c.Categoria = Categoria;
  c.DataAdmissao = DataAdmissao;
  return c;
}

void TVinculo::DefinirChave(const TChaveVinculo& c) {
  TipoInscricao = c.TipoInscricao;
  Inscricao = c.Inscricao;
  Pis = c.Pis;
  Categoria = c.Categoria;
  DataAdmissao = c.DataAdmissao;
}

TEmpresa& TVinculo::Empresa() {
  if (!empresa_) {
    empresa_ = std::make_unique<TEmpresa>(Sessao());
    if (CarregaRelacionados) empresa_->CarregarAtiva(TipoInscricao, Inscricao);
  }
  return *empresa_;
}

TRescisao& TVinculo::Rescisao() {
  if (!rescisao_) {
    rescisao_ = std::make_unique<TRescisao>(Sessao());
    rescisao_->DefinirVinculo(this);
    if (CarregaRelacionados) rescisao_->CarregarPorVinculo(Chave());
  }
  return *rescisao_;
}

std::string TVinculo::OrdemChave() const {
  return " ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO,          "
         "VINC.NU_CATEGORIA";
}

bool TVinculo::CarregarPelaChave() {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto("WHERE " + Chave().Condicao("VINC.") + OrdemChave())) && TemRegistro();
}

bool TVinculo::CarregarPorChave(int tipo, int64_t inscricao, int64_t pis, int categoria, TDataHora admissao) {
  CodigoErro.clear();
  TChaveVinculo c{tipo, inscricao, pis, categoria, admissao};
  return CarregarSQL(SelectCompleto("WHERE " + c.Condicao("VINC."))) && TemRegistro();
}

bool TVinculo::CarregarParticipantes(bool todos, int tipo, int64_t inscricao, int64_t pis, int categoria,
                                     TDataHora admissao) {
  CodigoErro.clear();
  std::string condicao = "WHERE VINC.IC_ESTADO_MOVIMENTO = 1";
  if (!todos) {
    if (tipo > 0) condicao += " AND VINC.NU_TIPO_INSO_EMPRA = " + std::to_string(tipo);
    if (inscricao > 0) condicao += " AND VINC.NU_INSCRICAO = " + std::to_string(inscricao);
    if (pis > 0) condicao += " AND VINC.NU_PIS = " + std::to_string(pis);
    if (categoria > 0) condicao += " AND VINC.NU_CATEGORIA = " + std::to_string(categoria);
    if (admissao > 0) condicao += " AND VINC.DT_ADMISSAO_VINCULO = " + TChaveVinculo::SQLData(admissao);
  }
  return CarregarSQL(SelectCompleto(condicao + OrdemChave())) && TemRegistro();
}

bool TVinculo::CarregarTodos() {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto()) && TemRegistro();
}

}  // namespace tuvo
