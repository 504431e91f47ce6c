/*
 * Reads and writes the header rows of ZQMTBG19_RESPONSAVEL_HMLGO through the TNegocio base.
 * Inicializar fixes the select that CarregarTodos runs, and CarregarCampos copies the current row
 * into the public fields. Incluir draws the identifier and then inserts. Excluir removes the
 * header after its workers and employers. Empresas keeps the object it first created, loaded for
 * the Identificador current at that moment, until Limpar or DefinirEmpresas replaces it.
 */
#include "records/ResponsavelHmlgo.h"

#include "base/Texto.h"
#include "domain/TransacaoNegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Parametros.h"
#include "persistence/Utilitarios.h"
#include "records/EmpresaHmlgo.h"
#include "records/Protocolo.h"

namespace tuvo {

using U = TUtilitarios;
namespace P = parametros;

namespace {

// Parameters go in column order. Incluir passes the inscription as its decimal text, which
// CarregarCampos trims and converts back to a number.
constexpr const char* kInclusao =
    "INSERT INTO ZQMTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_RESPONSA, "
    "NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, TS_RETORNO_ARQUIVO, IC_ESTADO_HMLGO, CO_MENSAGEM, DE_MENSAGEM) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// The next value of the sequence beside the largest identifier in use: a
// sequence reset by a restore, or records written by other means, must not hand
// out an identifier that exists.
constexpr const char* kSorteio =
    "SELECT GEN_ID(S_ZQMTBG19_RESPONSAVEL_HMLGO, 1) AS SEQ, (SELECT MAX(CAST(R.NU_IDENTIFICADOR_ARQUIVO AS BIGINT)) "
    "FROM ZQMTBG19_RESPONSAVEL_HMLGO R WHERE R.NU_IDENTIFICADOR_ARQUIVO SIMILAR TO '[0-9]{1,18}') AS MAIOR "
    "FROM RDB$DATABASE";

}  // namespace

TResponsavelHmlgo::TResponsavelHmlgo(TIbxUtils& sessao) : TNegocio(sessao) { TResponsavelHmlgo::Inicializar(); }

TResponsavelHmlgo::~TResponsavelHmlgo() = default;

void TResponsavelHmlgo::Inicializar() {
  CodigoErro.clear();
  Identificador.clear();
  TipoInscricao = 0;
  Inscricao = 0;
  RazaoSocial.clear();
  DataRetorno = DataNula;
  CodigoMensagem.clear();
  DescricaoMensagem.clear();
  Estado.clear();
  // The name is trimmed by the query itself, while the identifier and the inscription are trimmed
  // in CarregarCampos.
  SelectCampos =
      "SELECT RESP.NU_IDENTIFICADOR_ARQUIVO, RESP.NU_TIPO_INSCRICAO_RESPONSA, RESP.NU_INSCRICAO_RESPONSAVEL, "
      "RESP.TS_RETORNO_ARQUIVO, RESP.CO_MENSAGEM, RESP.DE_MENSAGEM, RESP.IC_ESTADO_HMLGO, "
      "TRIM(RESP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL ";
  SelectTabelas = "FROM ZQMTBG19_RESPONSAVEL_HMLGO RESP ";
}

void TResponsavelHmlgo::Limpar() { empresas_.reset(); }

void TResponsavelHmlgo::CarregarCampos() {
  TNegocio::CarregarCampos();
  Identificador = texto::Aparar(Campo("NU_IDENTIFICADOR_ARQUIVO").AsString());
  TipoInscricao = Campo("NU_TIPO_INSCRICAO_RESPONSA").AsInteger();
  Inscricao = U::TextoParaInt64(texto::Aparar(Campo("NU_INSCRICAO_RESPONSAVEL").AsString()));
  RazaoSocial = Campo("NO_RAZAO_SOCIAL").AsString();
  DataRetorno = Campo("TS_RETORNO_ARQUIVO").AsData();
  CodigoMensagem = Campo("CO_MENSAGEM").AsString();
  DescricaoMensagem = Campo("DE_MENSAGEM").AsString();
  Estado = Campo("IC_ESTADO_HMLGO").AsString();
}

void TResponsavelHmlgo::CarregarTodos() {
  CodigoErro.clear();
  // With Relancar, a database error reaches the caller as an exception rather than through a
  // return value.
  CarregarSQL(SelectCompleto(), FalhaBanco::Relancar);
}

bool TResponsavelHmlgo::Incluir() {
  CodigoErro.clear();
  return ProtegerBanco([&] {
    // One query draws the next sequence value and reads the largest stored identifier. Only
    // identifiers of 1 to 18 digits take part, so the cast to BIGINT never meets a non-numeric or
    // oversized text.
    auto r = Sessao().AbrirConsulta(kSorteio);
    int64_t seq = r->Campo("SEQ").AsInt64();
    if (!r->Campo("MAIOR").IsNull()) {
      const int64_t maior = r->Campo("MAIOR").AsInt64();
      // When the drawn value is not above the largest, the generator is advanced by the gap so
      // that it lands on the largest + 1. For example, drawn 5 and largest 9 give GEN_ID(..., 5),
      // which answers 10.
      if (seq <= maior)
        seq = Sessao()
                  .AbrirConsulta("SELECT GEN_ID(S_ZQMTBG19_RESPONSAVEL_HMLGO, " + std::to_string(maior + 1 - seq) +
                                 ") AS SEQ FROM RDB$DATABASE")
                  ->Campo("SEQ")
                  .AsInt64();
    }
    // Identificador is set before the insert, so after a failed insert it still holds the drawn
    // value.
    Identificador = std::to_string(seq);
    Sessao().ExecutarParametros(
        kInclusao, {P::TextoExato(Identificador), P::InteiroOuNulo(TipoInscricao),
                    P::TextoExato(std::to_string(Inscricao)), P::TextoExato(RazaoSocial), P::Data(DataRetorno),
                    P::TextoExato(Estado), P::TextoExato(CodigoMensagem), P::TextoExato(DescricaoMensagem)});
  });
}

bool TResponsavelHmlgo::Excluir(const std::string& identificador) {
  // An empty argument falls back to the loaded record's identifier. The key is built at the
  // identifier size shared by every file table.
  const P::TParametro id =
      P::Chave(identificador.empty() ? Identificador : identificador, TProtocolo::TamanhoIdentificador);
  int64_t linhas = 0;
  CodigoErro.clear();
  ProtegerBanco(
      [&] {
        // No cascade: the employers and workers of the file go with it.
        TTransacaoNegocio unidade(Sessao());
        // Workers go first, then employers, then the header, so children go before their parents.
        // Only the header delete's row count decides the answer.
        Sessao().ExecutarParametros("DELETE FROM ZQMTBG21_EMPREGADO_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = ?", {id});
        Sessao().ExecutarParametros("DELETE FROM ZQMTBG20_EMPRESA_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = ?", {id});
        linhas = Sessao().ExecutarParametros(
            "DELETE FROM ZQMTBG19_RESPONSAVEL_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = ?", {id});
        // A raised error skips Confirmar and, with Relancar, leaves this method by the exception.
        // The method therefore answers false only when no header row matched.
        unidade.Confirmar();
      },
      FalhaBanco::Relancar);
  return linhas > 0;
}

bool TResponsavelHmlgo::LocalizarIdentificador(const std::string& identificador) {
  // An empty identifier or a missing result answers false without moving the current row.
  if (identificador.empty() || !TemDados()) return false;
  return Localizar("NU_IDENTIFICADOR_ARQUIVO", identificador);
}

TEmpresaHmlgo& TResponsavelHmlgo::Empresas() {
  // The object is created once. Later calls return the same object even after Identificador
  // changes. Without CarregaRelacionados it is returned without loading.
  if (!empresas_) {
    empresas_ = std::make_unique<TEmpresaHmlgo>(Sessao());
    if (CarregaRelacionados) empresas_->CarregarPorIdentificador(Identificador);
  }
  return *empresas_;
}

void TResponsavelHmlgo::DefinirEmpresas(std::unique_ptr<TEmpresaHmlgo> empresas) { empresas_ = std::move(empresas); }

}  // namespace tuvo
