/*
 * Writes and reads the inconsistency rows of ZQMTBG18_INCONSISTENCIA_ARQUIVO. Gravar checks the
 * message number against a catalogue read once from ZQMTBT13_MENSAGEM_SISTEMA and cached in
 * catalogo_, then runs the INSERT that SQLInsercao builds, passing every text through Armazenavel
 * and the admission date through SQLDataAdmissao. Listar and PercorrerListagem share one SELECT
 * from ConsultaListagem, joined to the catalogue for the message text and ordered by the row
 * number; Listar keeps the set open and fills the fields from its first row, while
 * PercorrerListagem hands each row to a callback. ExcluirPorTipoArquivo removes every row of the
 * kind held in NumeroArquivo.
 */
#include "domain/Inconsistencia.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/Texto.h"
#include "persistence/ComandoSQL.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using U = TUtilitarios;

// "DDMMYYYY" (or any text whose digits are those eight) as a quoted date, NULL
// when blank or not a positive calendar date.
std::string SQLDataAdmissao(const std::string& texto) {
  // Only the digits count, so "dd/mm/yyyy" and "ddmmyyyy" both reduce to the same eight digits;
  // any other count gives NULL.
  const std::string d = U::ApenasDigitos(texto);
  if (d.size() != 8) return "NULL";
  // Each piece holds only digits, so stoi cannot fail here.
  const int dia = std::stoi(d.substr(0, 2)), mes = std::stoi(d.substr(2, 2)), ano = std::stoi(d.substr(4, 4));
  auto data = datas::TentarCodificarData(ano, mes, dia);
  // TentarCodificarData gives nothing for an impossible day such as day 31 of month 2; a
  // non-positive value is also refused.
  if (!data || *data <= 0) return "NULL";
  return U::SQLData(*data, true);
}

// A text as the database can hold it: UTF-8 (a file's Windows-1252 bytes are
// converted), with NUL and the bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D), which the engine refuses in a WIN1252 column, as "?": the
// row would otherwise be refused and lost, leaving a refused file without its
// reason.
std::string Armazenavel(const std::string& texto) {
  // Converting first means each of the listed Windows-1252 bytes reaches the loop as the two-byte
  // UTF-8 sequence 0xC2 followed by that byte.
  const std::string utf8 = texto::ParaUtf8(texto);
  std::string r;
  r.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == 0) {
      r += '?';
    } else if (c == 0xC2 && i + 1 < utf8.size()) {
      const unsigned char d = static_cast<unsigned char>(utf8[i + 1]);
      if (d == 0x81 || d == 0x8D || d == 0x8F || d == 0x90 || d == 0x9D)
        r += '?';
      else
        r.append(utf8, i, 2);
      // Skips the second byte, already replaced or copied.
      ++i;
    } else {
      // Every other byte, including the bytes of other multi-byte characters, is copied unchanged.
      r += static_cast<char>(c);
    }
  }
  return r;
}

}  // namespace

TInconsistencia::TInconsistencia(TIbxUtils& sessao) : TNegocio(sessao) { Inicializar(); }

TInconsistencia::~TInconsistencia() = default;

void TInconsistencia::Inicializar() {
  CodigoErro.clear();
  // Zeroes the four numeric fields in one chained assignment.
  NumeroInconsistencia = NumeroMensagem = NumeroArquivo = LinhaErro = 0;
  CodigoRegistro.clear();
  Conteudo.clear();
  TipoInscricaoResponsavel.clear();
  InscricaoResponsavel.clear();
  RazaoSocialResponsavel.clear();
  TipoInscricaoEmpresa.clear();
  InscricaoEmpresa.clear();
  RazaoSocialEmpresa.clear();
  Pis.clear();
  DataAdmissao.clear();
  Categoria.clear();
  NomeEmpregado.clear();
  DescricaoMensagem.clear();
  SelectCampos =
      "SELECT ARQ.NU_ARQUIVO, ARQ.CO_REGISTRO, ARQ.NU_LINHA_ERRO, ARQ.NU_MENSAGEM, ERRO.DE_MENSAGEM, "
      "ARQ.DE_CONTEUDO_CAMPO, ARQ.NU_TIPO_INSCRICAO_EMPRESA, ARQ.NU_INSCRICAO_EMPRESA, "
      "ARQ.NU_TIPO_INSCRICAO_RSPNL_INCNA, ARQ.NU_INSCRICAO_RSPNL_INCNA, ARQ.CO_PIS_INCONSISTENCIA, "
      "ARQ.NO_EMPREGADO, ARQ.DT_ADMISSAO_INCONSISTENCIA, ARQ.CO_CATEGORIA_INCONSISTENCIA, "
      "ARQ.NU_INCONSISTENCIA, ARQ.NO_RAZAO_SOCIAL_RSPNL_INCNA, ARQ.NO_RAZAO_SOCIAL ";
  // The LEFT JOIN keeps a row in the listing even when its message number has no catalogue entry.
  SelectTabelas =
      "FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO ARQ "
      "LEFT JOIN ZQMTBT13_MENSAGEM_SISTEMA ERRO ON ERRO.NU_MENSAGEM = ARQ.NU_MENSAGEM ";
}

void TInconsistencia::CarregarCampos() {
  TNegocio::CarregarCampos();
  NumeroArquivo = Campo("NU_ARQUIVO").AsInteger();
  CodigoRegistro = Campo("CO_REGISTRO").AsString();
  LinhaErro = Campo("NU_LINHA_ERRO").AsInteger();
  NumeroMensagem = Campo("NU_MENSAGEM").AsInteger();
  DescricaoMensagem = Campo("DE_MENSAGEM").AsString();
  Conteudo = Campo("DE_CONTEUDO_CAMPO").AsString();
  TipoInscricaoEmpresa = Campo("NU_TIPO_INSCRICAO_EMPRESA").AsString();
  InscricaoEmpresa = Campo("NU_INSCRICAO_EMPRESA").AsString();
  TipoInscricaoResponsavel = Campo("NU_TIPO_INSCRICAO_RSPNL_INCNA").AsString();
  InscricaoResponsavel = Campo("NU_INSCRICAO_RSPNL_INCNA").AsString();
  Pis = Campo("CO_PIS_INCONSISTENCIA").AsString();
  NomeEmpregado = Campo("NO_EMPREGADO").AsString();
  DataAdmissao = Campo("DT_ADMISSAO_INCONSISTENCIA").AsString();
  Categoria = Campo("CO_CATEGORIA_INCONSISTENCIA").AsString();
  NumeroInconsistencia = Campo("NU_INCONSISTENCIA").AsInteger();
  RazaoSocialResponsavel = Campo("NO_RAZAO_SOCIAL_RSPNL_INCNA").AsString();
  RazaoSocialEmpresa = Campo("NO_RAZAO_SOCIAL").AsString();
}

bool TInconsistencia::MensagemExiste(int numero) {
  // The catalogue is read on the first call and kept for the object's lifetime, so messages added
  // to the table afterwards are not seen by this object.
  if (!catalogo_) {
    auto r = Sessao().AbrirConsulta("SELECT NU_MENSAGEM FROM ZQMTBT13_MENSAGEM_SISTEMA");
    std::unordered_set<int> numeros;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) numeros.insert(r->Campo("NU_MENSAGEM").AsInteger());
    catalogo_ = std::move(numeros);
  }
  return catalogo_->count(numero) != 0;
}

std::string TInconsistencia::SQLInsercao(const TDadosInconsistencia& d, int numeroArquivo) {
  // Every free text is made storable and then quoted.
  auto texto = [](const std::string& t) { return U::SQLTexto(Armazenavel(t)); };
  // NU_INSCONSISTENCIA comes from the generator, stepping by 1 per insert, which is why ordering
  // by it gives recording order; the content is fitted to 70 characters before quoting.
  return "INSERT INTO ZQMTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, CO_REGISTRO, "
         "NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_RSPNL_INCNA, "
         "NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, "
         "CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES ("
         "GEN_ID(GEN_ZQMTBG18_ARQUIVO_ID, 1), " +
         std::to_string(d.numeroMensagem) + ", " + std::to_string(numeroArquivo) + ", " + texto(d.tipoRegistro) + ", " +
         U::SQLInteiro(d.linha) + ", " + U::SQLTexto(U::AjustarEspacos(Armazenavel(d.conteudo), 70, false)) + ", " +
         texto(d.tipoInscricaoResponsavel) + ", " + texto(d.inscricaoResponsavel) + ", " +
         texto(d.razaoSocialResponsavel) + ", " + texto(d.tipoInscricaoEmpresa) + ", " + texto(d.inscricaoEmpresa) +
         ", " + texto(d.razaoSocialEmpresa) + ", " + texto(d.pis) + ", " +
         SQLDataAdmissao(Armazenavel(d.dataAdmissao)) + ", " + texto(d.categoria) + ", " + texto(d.nomeTrabalhador) +
         ")";
}

int TInconsistencia::Gravar(const TDadosInconsistencia& dados, int numeroArquivo, TComandoSQL* comando) {
  try {
    // The catalogue check runs first, so an unknown message inserts nothing; a failure while
    // reading the catalogue is caught below and returns 0.
    if (!MensagemExiste(dados.numeroMensagem)) return MensagemDesconhecida;
    Sessao().ExecutarSQL(SQLInsercao(dados, numeroArquivo), comando);
    return GravacaoOk;
  } catch (const std::exception&) {
    return GravacaoFalhou;
  }
}

bool TInconsistencia::ExcluirPorTipoArquivo() {
  try {
    // NumeroArquivo must hold the kind before the call; only EBancoDados is caught, other
    // exceptions propagate.
    Sessao().ExecutarSQL("DELETE FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = " +
                         std::to_string(NumeroArquivo));
    return true;
  } catch (const EBancoDados&) {
    return false;
  }
}

std::string TInconsistencia::ConsultaListagem(const std::string& tipoArquivo) {
  Filtro = tipoArquivo;
  std::string sql = SelectCampos + SelectTabelas;
  // A non-empty filter is read as an integer, e.g. "3" gives "WHERE ARQ.NU_ARQUIVO = 3"; an empty
  // one lists every kind.
  if (!U::EstaVazio(Filtro)) sql += "WHERE ARQ.NU_ARQUIVO = " + std::to_string(U::TextoParaInteiro(Filtro)) + " ";
  // In the order they were recorded. The number is the table's key, so no
  // further column could change the order, and the engine walks the key's
  // index instead of sorting whole rows.
  sql += "ORDER BY ARQ.NU_INCONSISTENCIA";
  return sql;
}

void TInconsistencia::Listar(const std::string& tipoArquivo) {
  DefinirDados(Sessao().AbrirConsulta(ConsultaListagem(tipoArquivo)));
  // With no rows the fields are not reloaded and keep their previous values.
  if (TemRegistro()) CarregarCampos();
}

void TInconsistencia::PercorrerListagem(const std::string& tipoArquivo, const std::function<void()>& registro) {
  // Same SELECT as Listar, walked row by row by PercorrerSQL.
  PercorrerSQL(ConsultaListagem(tipoArquivo), registro);
}

bool TInconsistencia::ListarFechamento() {
  // Kind 3 is the closing kind; the result says whether it has any rows.
  Listar("3");
  return TemRegistro();
}

}  // namespace tuvo
