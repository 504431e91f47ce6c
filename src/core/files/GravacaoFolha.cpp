/*
 * Queues the payroll's rows in lote_ instead of saving them one by one. The constructor declares
 * four tables with their column lists. IncluirTrabalhador and IncluirComplemento append one value
 * row per table, tagged with the file line the row came from. Values are built with the
 * SQL-literal helpers and turned back into optional text by Valor, so each row holds what a
 * literal statement would write. Every table keyed by the employment link starts with kChave's
 * five columns, and Chave gives their values in the same order. Simples tells whether a worker's
 * data fits this plain insert path.
 */
#include "files/GravacaoFolha.h"

#include <string>

#include "base/Texto.h"
#include "domain/ChaveVinculo.h"
#include "domain/ComplementoSaldo.h"
#include "domain/Rescisao.h"
#include "domain/Trabalhador.h"
#include "domain/Vinculo.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using U = TUtilitarios;
using TOpcional = std::optional<std::string>;

// The value a literal of the saves' SQL text stands for: NULL is none, a quoted
// text its content; so each row holds what the save's own statement writes.
TOpcional Valor(const std::string& literal) {
  // Both spellings of the null literal mean no value; an unquoted literal, such as a number, is
  // kept as its own text.
  if (literal == "NULL" || literal == "Null") return std::nullopt;
  // Inside the quotes a doubled quote stands for one: "'O''Neil'" gives "O'Neil", with the loop
  // stepping over the second quote.
  if (literal.size() >= 2 && literal.front() == '\'' && literal.back() == '\'') {
    std::string r;
    r.reserve(literal.size() - 2);
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
      r += literal[i];
      if (literal[i] == '\'') ++i;
    }
    return r;
  }
  return literal;
}

TOpcional Data(TDataHora d) { return Valor(TChaveVinculo::SQLData(d)); }
TOpcional Texto(const std::string& t) { return Valor(U::SQLTexto(t)); }
// A text that is never NULL (empty when blank).
TOpcional Citado(const std::string& t) { return U::EstaVazio(t) ? std::string() : Texto(t); }

// Values come in kChave's order; the admission date goes through Data, like every other date.
std::vector<TOpcional> Chave(const TChaveVinculo& c) {
  return {std::to_string(c.TipoInscricao), std::to_string(c.Inscricao), std::to_string(c.Pis),
          std::to_string(c.Categoria), Data(c.DataAdmissao())};
}

const std::vector<std::string> kChave{"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA",
                                      "DT_ADMISSAO_VINCULO"};

// The remaining columns follow the key, just as every row pushes its own values after Chave's.
std::vector<std::string> ComChave(std::vector<std::string> resto) {
  std::vector<std::string> c = kChave;
  c.insert(c.end(), resto.begin(), resto.end());
  return c;
}

}  // namespace

TGravacaoFolha::TGravacaoFolha(TIbxUtils& sessao) : lote_(sessao) {
  empregado_ = lote_.Tabela("ZQMTBG03_EMPREGADO",
                            {"NU_PIS", "NU_GRAU_INSTRUCAO", "NO_EMPREGADO", "NU_CTPS", "NU_SERIE_CTPS", "IC_SEXO",
                             "DT_NASCIMENTO", "NU_INSCRICAO_CPF", "NU_DDD_CELULAR", "NU_TEL_CELULAR"});
  vinculo_ =
      lote_.Tabela("ZQMTBG04_VINCULO_EMPREGATICIO",
                   ComChave({"CO_MOVIMENTACAO", "CO_CBO", "CO_SAQUE", "DT_OPCAO", "NU_TIPO_INSO_TMDR",
                             "NU_INSCRICAO_TMDR", "IC_AVISO_PREVIO", "DT_INICIO_AVISO_PRVO", "IC_REPOSICAO_VAGAS",
                             "QT_HORAS_TRBS_SMNA", "IC_ESTADO_MOVIMENTO", "DT_MOVIMENTACAO_VINCULO", "NU_BANCO_CONTA",
                             "NU_AGENCIA_CONTA", "NU_CONTA_BANCARIA", "IC_CONSIGNADO"}));
  rescisao_ = lote_.Tabela("ZQMTBG06_INFORMACAO_RESCISAO",
                           ComChave({"DT_DISSIDIO", "VR_DISSIDIO", "VR_REMUNERACAO_ANTERIOR_RSCSO",
                                     "VR_REMUNERACAO_RESCISAO", "VR_AVISO_PREVIO", "IC_TIPO_PNSO_ALMNA",
                                     "VR_PENSAO_ALMNA", "IC_ORIGEM_SALDO_RESCISORIO", "VR_SALDO_RESCISORIO"}));
  complemento_ =
      lote_.Tabela("ZQMTBG07_COMPLEMENTO_SALDO",
                   ComChave({"NU_COMPLEMENTO", "AA_COMPETENCIA", "MM_COMPETENCIA", "VR_REMUNERACAO", "VR_DEPOSITO"}));
}

bool TGravacaoFolha::Simples(TTrabalhador& t, bool trabalhadorExiste, bool semDependentes) {
  const TVinculo& v = t.Vinculo();
  // Every condition must hold. The link's PIS is compared with the worker's PIS as a number, and
  // consignment and vacancy replacement block the path only when they trim to "S".
  return !trabalhadorExiste && semDependentes && v.TipoInscricao != 0 && v.Inscricao != 0 &&
         v.Pis == U::TextoParaInt64(t.Pis) && texto::Aparar(v.Consignado) != "S" &&
         texto::Aparar(v.ReposicaoVaga) != "S";
}

void TGravacaoFolha::IncluirTrabalhador(TTrabalhador& t, size_t linha) {
  TVinculo& v = t.Vinculo();
  const TChaveVinculo c = v.Chave();
  // Sex, mobile area code and mobile number are always written as numbers, never as none; the
  // education grade goes through SQLInteiro and then Valor.
  lote_.Acrescentar(
      empregado_,
      {std::to_string(U::TextoParaInt64(t.Pis)), Valor(U::SQLInteiro(U::TextoParaInteiro(t.GrauInstrucao))),
       Texto(t.Nome), Texto(t.Ctps), Texto(t.SerieCtps), std::to_string(t.Sexo), Data(t.DataNascimento), Texto(t.Cpf),
       std::to_string(t.DddCelular), std::to_string(t.TelefoneCelular)},
      linha);
  // A blank consignment is stored as "N"; other blank texts become an empty text through Citado
  // rather than none.
  const TOpcional consignado = U::EstaVazio(v.Consignado) ? TOpcional("N") : Citado(v.Consignado);
  std::vector<TOpcional> vinculo = Chave(c);
  // Values match vinculo_'s columns after the key one for one: vacancy replacement is always "N"
  // and movement state always "0".
  for (TOpcional x : {Citado(v.CodigoMovimentacao), Citado(v.Cbo), Citado(v.CodigoSaque), Data(v.DataOpcao),
                      Valor(U::SQLInteiro(v.TipoInscricaoTomador)), Valor(U::SQLInteiro64(v.InscricaoTomador)),
                      TOpcional(std::to_string(v.AvisoPrevio)), Data(v.DataInicioAviso), TOpcional("N"),
                      TOpcional(std::to_string(v.HorasSemanais)), TOpcional("0"), Data(v.DataMovimentacao),
                      Texto(v.Banco), Texto(v.Agencia), Texto(v.Conta), consignado})
    vinculo.push_back(std::move(x));
  lote_.Acrescentar(vinculo_, std::move(vinculo), linha);
  // The link in memory gets the same movement state 0 that was just queued for it.
  v.EstadoMovimento = 0;

  const TRescisao& r = v.Rescisao();
  std::vector<TOpcional> rescisao = Chave(c);
  for (TOpcional x : {Data(r.DT_DISSIDIO), TOpcional(U::SQLValor(r.VR_DISSIDIO)),
                      TOpcional(U::SQLValor(r.VR_REMUNERACAO_ANTERIOR_RSCSO)),
                      TOpcional(U::SQLValor(r.VR_REMUNERACAO_RESCISAO)), TOpcional(U::SQLValor(r.VR_AVISO_PREVIO)),
                      Texto(r.IC_TIPO_PNSO_ALMNA), TOpcional(U::SQLValor(r.VR_PENSAO_ALMNA)),
                      Texto(r.IC_ORIGEM_SALDO_RESCISORIO), TOpcional(U::SQLValor(r.VR_SALDO_RESCISORIO))})
    rescisao.push_back(std::move(x));
  lote_.Acrescentar(rescisao_, std::move(rescisao), linha);
}

void TGravacaoFolha::IncluirComplemento(const TComplementoSaldo& c, size_t linha) {
  std::vector<TOpcional> valores = Chave(c.Chave());
  // Number, year and month are parsed as integers and written back as text, so "03" is stored as
  // "3".
  for (TOpcional x : {TOpcional(std::to_string(U::TextoParaInteiro(c.NumeroComplemento))),
                      TOpcional(std::to_string(U::TextoParaInteiro(c.AnoCompetencia))),
                      TOpcional(std::to_string(U::TextoParaInteiro(c.MesCompetencia))),
                      TOpcional(U::SQLValor(c.Remuneracao)), TOpcional(U::SQLValor(c.Deposito))})
    valores.push_back(std::move(x));
  lote_.Acrescentar(complemento_, std::move(valores), linha);
}

}  // namespace tuvo
