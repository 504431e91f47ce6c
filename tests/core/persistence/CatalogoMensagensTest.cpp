// Consistency of the message catalogue (db/ref/ZQMTBT13_MENSAGEM_SISTEMA.tsv)
// and of the texts some numbers have in other contexts
// (db/ref/ZQMTBT13_MENSAGEM_CONTEXTO.tsv): their rows are well formed, every
// message code written in the sources has a row, every context row belongs to a
// catalogue row and to a context the program knows, and the delivered database
// holds both files unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Texto.h"
#include "domain/Inconsistencia.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/MensageiroRoteiro.h"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

const fs::path kReferencias = fs::path(TUVO_SOURCE_DIR) / "db" / "ref";
const fs::path kCatalogo = kReferencias / "ZQMTBT13_MENSAGEM_SISTEMA.tsv";
const fs::path kContextos = kReferencias / "ZQMTBT13_MENSAGEM_CONTEXTO.tsv";

// Largest text the catalogue column takes (VARCHAR(500)).
constexpr size_t kTamanhoMaximo = 500;

struct TLinhaTsv {
  int linhaArquivo = 0;
  std::vector<std::string> campos;  // unescaped
};

// The loader's escapes: \t, \n, \r and \\ (any other escaped character stands for itself).
std::string Desescapar(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      r += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    } else {
      r += s[i];
    }
  }
  return r;
}

struct TArquivoTsv {
  std::string cabecalho;
  std::vector<TLinhaTsv> linhas;
};

TArquivoTsv LerTsv(const fs::path& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw std::runtime_error("arquivo não encontrado: " + caminho.string());
  TArquivoTsv arq;
  std::string linha;
  int numero = 0;
  while (std::getline(in, linha)) {
    ++numero;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (numero == 1) {
      arq.cabecalho = linha;
      continue;
    }
    if (linha.empty()) continue;  // the loader skips blank lines
    TLinhaTsv l;
    l.linhaArquivo = numero;
    for (const auto& campo : texto::Dividir(linha, '\t')) l.campos.push_back(Desescapar(campo));
    arq.linhas.push_back(l);
  }
  return arq;
}

bool NumeroValido(const std::string& s) {
  return !s.empty() && s.size() <= 9 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::map<int, std::string> TextosPorNumero() {
  std::map<int, std::string> m;
  for (const auto& l : LerTsv(kCatalogo).linhas)
    if (l.campos.size() == 2 && NumeroValido(l.campos[0])) m[std::stoi(l.campos[0])] = l.campos[1];
  return m;
}

// (number, context code) -> text of the context file.
std::map<std::pair<int, std::string>, std::string> TextosPorContexto() {
  std::map<std::pair<int, std::string>, std::string> m;
  for (const auto& l : LerTsv(kContextos).linhas)
    if (l.campos.size() == 3 && NumeroValido(l.campos[0])) m[{std::stoi(l.campos[0]), l.campos[1]}] = l.campos[2];
  return m;
}

// A text the database keeps as it is: not blank, short enough, and every
// character has a form in WIN1252 (the database's character set).
void ConferirTexto(const std::string& texto, const std::string& onde) {
  EXPECT_FALSE(texto::Aparar(texto).empty()) << onde << " sem texto";
  EXPECT_LT(texto::ComprimentoUtf8(texto), kTamanhoMaximo) << onde << " longa demais";
  EXPECT_EQ(texto::Win1252ParaUtf8(texto::Utf8ParaWin1252(texto)), texto)
      << onde << " tem caractere sem representação em WIN1252";
}

// ---------------------------------------------------------------------------
// String literals of C++ source: comments are skipped; raw strings, character
// literals and digit separators (1'000) are understood so that a quote inside
// them never opens a literal.

struct TLiteral {
  int linha;
  std::string texto;  // as written between the quotes
};

std::string TokenAntes(const std::string& s, size_t i) {
  size_t j = i;
  while (j > 0 && (std::isalnum(static_cast<unsigned char>(s[j - 1])) || s[j - 1] == '_')) --j;
  return s.substr(j, i - j);
}

std::vector<TLiteral> LiteraisDeTexto(const std::string& s) {
  std::vector<TLiteral> r;
  const size_t n = s.size();
  size_t i = 0;
  int linha = 1;
  auto contarLinhas = [&](size_t de, size_t ate) {
    linha += static_cast<int>(std::count(s.begin() + static_cast<long>(de), s.begin() + static_cast<long>(ate), '\n'));
  };
  while (i < n) {
    const char c = s[i];
    if (c == '\n') {
      ++linha;
      ++i;
    } else if (s.compare(i, 2, "//") == 0) {
      const size_t fim = s.find('\n', i);
      i = fim == std::string::npos ? n : fim;
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t fim = s.find("*/", i + 2);
      fim = fim == std::string::npos ? n : fim + 2;
      contarLinhas(i, fim);
      i = fim;
    } else if (c == '"') {
      const std::string token = TokenAntes(s, i);
      if (token == "R" || token == "u8R" || token == "uR" || token == "UR" || token == "LR") {
        const size_t abre = s.find('(', i + 1);
        if (abre == std::string::npos) break;
        const std::string fecho = ")" + s.substr(i + 1, abre - i - 1) + "\"";
        size_t fim = s.find(fecho, abre + 1);
        if (fim == std::string::npos) fim = n;
        r.push_back({linha, s.substr(abre + 1, fim - abre - 1)});
        contarLinhas(i, fim);
        i = fim == n ? n : fim + fecho.size();
      } else {
        size_t j = i + 1;
        while (j < n && s[j] != '"' && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
        j = std::min(j, n);
        r.push_back({linha, s.substr(i + 1, j - i - 1)});
        i = j + 1;
      }
    } else if (c == '\'') {
      const std::string token = TokenAntes(s, i);
      if (!token.empty() && std::isdigit(static_cast<unsigned char>(token[0]))) {
        ++i;  // digit separator
        continue;
      }
      size_t j = i + 1;
      while (j < n && s[j] != '\'' && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      i = j + 1;
    } else {
      ++i;
    }
  }
  return r;
}

// A literal whose whole text is four digits or two characters and four digits.
bool FormaDeCodigo(const std::string& literal) {
  static const std::regex forma("([A-Z0-9]{2})?[0-9]{4}");
  return std::regex_match(literal, forma);
}

// Literals with the shape of a code that are something else. The rule, kept the
// same in tools/codigos_mensagem.py:
//  - fillers: every character "0" or every character "9";
//  - years 1900-2099 written with four digits, and competences YYYYMM with such a
//    year and a month 01-12 (no message has such a number, no prefix is "19"/"20");
//  - the CBO "005121" of domestic workers and the constant "0239" of the guide
//    bar code.
bool NaoEhCodigo(const std::string& literal) {
  if (literal == "005121" || literal == "0239") return true;
  if (literal.find_first_not_of('0') == std::string::npos || literal.find_first_not_of('9') == std::string::npos)
    return true;
  const bool digitos = std::all_of(literal.begin(), literal.end(), [](unsigned char c) { return std::isdigit(c); });
  if (!digitos) return false;
  const int ano = std::stoi(literal.substr(0, 4));
  if (ano < 1900 || ano > 2099) return false;
  if (literal.size() == 4) return true;
  const int mes = std::stoi(literal.substr(4));
  return mes >= 1 && mes <= 12;
}

// The number the catalogue is searched by: the value of the last four characters.
int NumeroDoCodigo(const std::string& codigo) { return std::stoi(codigo.substr(codigo.size() - 4)); }

struct TUsoCodigo {
  std::string arquivo;
  int linha;
  std::string codigo;
};

std::vector<TUsoCodigo> CodigosNoTexto(const std::string& arquivo, const std::string& fonte) {
  std::vector<TUsoCodigo> r;
  for (const auto& lit : LiteraisDeTexto(fonte))
    if (FormaDeCodigo(lit.texto) && !NaoEhCodigo(lit.texto)) r.push_back({arquivo, lit.linha, lit.texto});
  return r;
}

std::string LerTudo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(CatalogoMensagens, EveryRowHasAUniqueNumberAndAValidText) {
  const TArquivoTsv cat = LerTsv(kCatalogo);
  EXPECT_EQ(cat.cabecalho, "NU_MENSAGEM\tDE_MENSAGEM");
  ASSERT_FALSE(cat.linhas.empty());
  std::map<int, int> vistos;  // number -> first line
  for (const auto& l : cat.linhas) {
    SCOPED_TRACE("linha " + std::to_string(l.linhaArquivo) + " do catálogo");
    ASSERT_EQ(l.campos.size(), 2u) << "esperados dois campos separados por tabulação";
    ASSERT_TRUE(NumeroValido(l.campos[0])) << "número inválido: '" << l.campos[0] << "'";
    const int numero = std::stoi(l.campos[0]);
    const auto [it, novo] = vistos.emplace(numero, l.linhaArquivo);
    EXPECT_TRUE(novo) << "número " << numero << " repetido (já na linha " << it->second << ")";
    ConferirTexto(l.campos[1], "mensagem " + std::to_string(numero));
  }
  // These numbers must stay unknown: a non-numeric closing code is recorded as
  // number 0, and the inconsistency recorder is exercised with 9999 as the
  // message missing from the catalogue.
  EXPECT_EQ(vistos.count(0), 0u);
  EXPECT_EQ(vistos.count(9999), 0u);
}

// A context row is reached only through its catalogue row and under a context
// code the program knows: a row for a missing number, or under a misspelt code,
// would never be shown and its context would silently read the rule's text.
TEST(CatalogoMensagens, ContextTextsBelongToAMessageAndAKnownContext) {
  const auto catalogo = TextosPorNumero();
  const TArquivoTsv arq = LerTsv(kContextos);
  EXPECT_EQ(arq.cabecalho, "NU_MENSAGEM\tCO_CONTEXTO\tDE_MENSAGEM");
  ASSERT_FALSE(arq.linhas.empty());
  std::set<std::pair<int, std::string>> vistos;
  for (const auto& l : arq.linhas) {
    SCOPED_TRACE("linha " + std::to_string(l.linhaArquivo) + " dos contextos");
    ASSERT_EQ(l.campos.size(), 3u) << "esperados três campos separados por tabulação";
    ASSERT_TRUE(NumeroValido(l.campos[0])) << "número inválido: '" << l.campos[0] << "'";
    const int numero = std::stoi(l.campos[0]);
    const std::string& codigo = l.campos[1];
    const std::string onde = "mensagem " + std::to_string(numero) + " em " + codigo;
    EXPECT_TRUE(vistos.insert({numero, codigo}).second) << onde << " repetida";
    const auto contexto = TUtilitarios::ContextoDoCodigo(codigo);
    ASSERT_TRUE(contexto.has_value()) << "contexto desconhecido: '" << codigo << "'";
    EXPECT_NE(*contexto, ContextoMensagem::RegraNegocio);
    const auto principal = catalogo.find(numero);
    ASSERT_NE(principal, catalogo.end()) << onde << " sem linha no catálogo";
    EXPECT_NE(l.campos[2], principal->second) << onde << " repete o texto da regra";
    ConferirTexto(l.campos[2], onde);
  }
}

TEST(CatalogoMensagens, TheScanFindsOnlyLiteralsShapedLikeCodes) {
  struct TCaso {
    const char* fonte;
    std::vector<std::string> esperados;
  };
  const TCaso casos[] = {
      {R"(auto a = "0144"; auto b = "FE0224"; auto c = "990075";)", {"0144", "FE0224", "990075"}},
      {"// \"0144\" citado em comentário\nauto a = \"0078\";", {"0078"}},
      {"/* \"0144\"\n \"0001\" */ auto a = \"0068\";", {"0068"}},
      {R"(char q = '"'; auto a = "0036";)", {"0036"}},
      {R"(int n = 1'000'000; auto a = "SS0116";)", {"SS0116"}},
      {"auto r = R\"x(diz \"0001\" )\" ainda)x\"; auto a = \"400001\";", {"400001"}},
      {R"(auto a = u8"0092"; auto b = L"0087";)", {"0092", "0087"}},
      {R"(auto a = "01234"; auto b = "fe0224"; auto c = "0144 "; auto d = "\"0144\"";)", {}},
      {R"(auto a = "0000"; auto b = "9999"; auto c = "005121"; auto d = "1967"; auto e = "196701";)", {}},
      {R"(auto a = "0239"; auto b = "SP0239";)", {"SP0239"}},
      {R"(auto a = "201913"; auto b = "ZZ1234"; auto c = "100002";)", {"201913", "ZZ1234", "100002"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.fonte);
    std::vector<std::string> achados;
    for (const auto& uso : CodigosNoTexto("amostra.cpp", caso.fonte)) achados.push_back(uso.codigo);
    EXPECT_EQ(achados, caso.esperados);
  }
  const auto usos = CodigosNoTexto("amostra.cpp", "/*\n\n*/\nauto a =\n  \"0144\";");
  ASSERT_EQ(usos.size(), 1u);
  EXPECT_EQ(usos[0].linha, 5);
  EXPECT_EQ(NumeroDoCodigo("990075"), 75);
  EXPECT_EQ(NumeroDoCodigo("FE0224"), 224);
  EXPECT_EQ(NumeroDoCodigo("0144"), 144);
}

TEST(CatalogoMensagens, CodesUsedInTheSourcesExistInTheCatalogue) {
  const auto textos = TextosPorNumero();
  const fs::path src = fs::path(TUVO_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src));
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) arquivos.push_back(e.path());
  }
  std::sort(arquivos.begin(), arquivos.end());
  for (const auto& arq : arquivos) {
    const std::string nome = fs::relative(arq, TUVO_SOURCE_DIR).generic_string();
    for (const auto& uso : CodigosNoTexto(nome, LerTudo(arq))) {
      const int numero = NumeroDoCodigo(uso.codigo);
      if (textos.count(numero) == 0)
        ADD_FAILURE_AT(nome.c_str(), uso.linha) << "o código \"" << uso.codigo << "\" procura a mensagem " << numero
                                                << ", que não existe em db/ref/ZQMTBT13_MENSAGEM_SISTEMA.tsv";
    }
  }
}

TEST(CatalogoMensagens, TheTemplateDatabaseHoldsTheTextsOfTheFile) {
  const auto textos = TextosPorNumero();
  teste::TBancoTeste db(teste::NomeTesteAtual());
  EXPECT_EQ(db.Contar("ZQMTBT13_MENSAGEM_SISTEMA"), static_cast<int>(textos.size()));

  // An accented text the import shows word for word.
  ASSERT_EQ(textos.count(209), 1u);
  const std::string& acentuado = textos.at(209);
  ASSERT_NE(texto::Utf8ParaWin1252(acentuado), acentuado) << "a mensagem 209 deveria ter acentos";
  auto r = db.Sessao().AbrirConsulta(
      "SELECT NU_MENSAGEM, DE_MENSAGEM FROM ZQMTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 209");
  ASSERT_EQ(r->QuantidadeRegistros(), 1);
  EXPECT_EQ(r->Campo("DE_MENSAGEM").AsString(), acentuado);

  // Every other text reads back unchanged as well.
  auto todas = db.Sessao().AbrirConsulta("SELECT NU_MENSAGEM, DE_MENSAGEM FROM ZQMTBT13_MENSAGEM_SISTEMA");
  int conferidas = 0;
  for (todas->Primeiro(); !todas->Fim(); todas->Proximo()) {
    const int numero = todas->Campo("NU_MENSAGEM").AsInteger();
    const auto it = textos.find(numero);
    if (it == textos.end()) {
      ADD_FAILURE() << "mensagem " << numero << " está no banco e não no arquivo";
      continue;
    }
    EXPECT_EQ(todas->Campo("DE_MENSAGEM").AsString(), it->second) << "mensagem " << numero;
    ++conferidas;
  }
  EXPECT_EQ(conferidas, static_cast<int>(textos.size()));

  // And so do the context texts.
  const auto contextos = TextosPorContexto();
  auto ctx = db.Sessao().AbrirConsulta("SELECT NU_MENSAGEM, CO_CONTEXTO, DE_MENSAGEM FROM ZQMTBT13_MENSAGEM_CONTEXTO");
  int lidas = 0;
  for (ctx->Primeiro(); !ctx->Fim(); ctx->Proximo(), ++lidas) {
    const std::pair<int, std::string> chave{ctx->Campo("NU_MENSAGEM").AsInteger(),
                                            ctx->Campo("CO_CONTEXTO").AsString()};
    const auto it = contextos.find(chave);
    if (it == contextos.end())
      ADD_FAILURE() << "mensagem " << chave.first << " em " << chave.second << " está no banco e não no arquivo";
    else
      EXPECT_EQ(ctx->Campo("DE_MENSAGEM").AsString(), it->second) << chave.first << " em " << chave.second;
  }
  EXPECT_EQ(lidas, static_cast<int>(contextos.size()));
}

// The numbers the program shows with one code in two situations, as the
// delivered database answers them: each situation with its own statement, the
// business rule's text with no trace of the other, and the inconsistency
// listings, which record only the rules, with the rule's text.
TEST(CatalogoMensagens, ANumberWithTwoMeaningsShowsTheTextOfItsContext) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  teste::TMensageiroRoteiro roteiro;
  TUtilitarios util(db.Sessao(), roteiro);
  const auto catalogo = TextosPorNumero();
  const auto contextos = TextosPorContexto();
  using C = ContextoMensagem;
  struct Caso {
    std::string codigo;  // as the caller writes it
    C contexto;
    std::vector<std::string> parametros;
    std::string esperado;
  };
  const Caso casos[] = {
      {"0489",
       C::RegraNegocio,
       {},
       "Complemento de saldo não permitido para trabalhador com data de dissídio ou "
       "movimentação I3."},
      {"AE0489", C::Envelope, {}, "AE0489 - Não foi possível incluir o(s) arquivo(s) no envelope de envio."},
      {"490", C::RegraNegocio, {}, "Número do contrato de crédito consignado inválido."},
      {"SP0490", C::Envelope, {}, "SP0490 - Não foi possível gravar os campos do selo do envelope de envio."},
      {"491", C::RegraNegocio, {}, "Instituição consignatária não cadastrada."},
      {"0491", C::Envelope, {}, "Não foi possível gravar o envelope de envio."},
      {"FE0491",
       C::AssinaturaRecibo,
       {},
       "FE0491 - Assinatura digital do recibo de protocolo inválida. O protocolo não foi registrado."},
      {"FE0372",
       C::TotalSimulacao,
       {},
       "FE0372 - O cálculo do trabalhador resultou em valor total inválido. Verifique os valores informados e a "
       "tabela de índices."},
      {"000372",
       C::DetalheRecolhimento,
       {"(entre 10/03/2024 e 09/04/2024)"},
       "000372 - Índice do VELK não encontrado para o cálculo do trabalhador. Verifique se a data de recolhimento "
       "está no período da tabela de índices (entre 10/03/2024 e 09/04/2024)."},
      {"430372",
       C::RegraNegocio,
       {"03/2010", "10/01/2024"},
       "430372 - Índice do VELK não encontrado para a competência 03/2010 no edital de 10/01/2024. Verifique a data "
       "de recolhimento e a tabela de índices."},
      {"ZU0485",
       C::OcorrenciaChave,
       {},
       "ZU0485 - Confirma a exclusão do(s) registro(s) de ocorrência selecionado(s), com as empresas e os "
       "trabalhadores vinculados?"},
      {"AE0485", C::RegraNegocio, {"salvo"}, "AE0485 - Arquivo salvo com sucesso."},
      {"SP0485", C::RegraNegocio, {"de Reenvio gerado"}, "SP0485 - Arquivo de Reenvio gerado com sucesso."},
      // A packing caller's code may be an inconsistency of the export; the
      // protocol import's other refusals share its context: no row, the rule.
      {"AE0494", C::Envelope, {}, "AE0494 - " + catalogo.at(494)},
      {"FE0486", C::AssinaturaRecibo, {}, "FE0486 - " + catalogo.at(486)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo + " em " + TUtilitarios::CodigoContexto(c.contexto));
    EXPECT_EQ(util.MontarMensagem(c.codigo, c.contexto, ui::TipoMensagem::Erro, "", c.parametros).first, c.esperado);
  }
  // Every context row answers its context, and its number's rule text is not it.
  for (const auto& [chave, texto] : contextos) {
    const auto contexto = TUtilitarios::ContextoDoCodigo(chave.second);
    ASSERT_TRUE(contexto.has_value()) << chave.second;
    const std::string codigo = TUtilitarios::CompletarZeros(std::to_string(chave.first), 4);
    EXPECT_EQ(util.MontarMensagem(codigo, *contexto, ui::TipoMensagem::Erro, "", {}).first, texto);
    EXPECT_EQ(util.MontarMensagem(codigo, ui::TipoMensagem::Erro, "", {}).first, catalogo.at(chave.first));
  }

  // The payroll import records 0489 (a complement refused by the rule): the
  // listing of its inconsistencies shows the rule, not the envelope.
  TInconsistencia inc(db.Sessao());
  for (int numero : {489, 491}) {
    TDadosInconsistencia d;
    d.numeroMensagem = numero;
    d.tipoRegistro = "43";
    ASSERT_EQ(inc.Gravar(d, ArquivoFolha), TInconsistencia::GravacaoOk) << numero;
  }
  inc.ListarFolha();
  int listadas = 0;
  for (inc.Primeiro(); inc.TemRegistro() && !inc.Fim(); inc.Proximo(), ++listadas)
    EXPECT_EQ(inc.DescricaoMensagem, catalogo.at(inc.NumeroMensagem)) << inc.NumeroMensagem;
  EXPECT_EQ(listadas, 2);
}

// The rules leave some codes in fewer than four digits (the link's category and
// contracts, the pension indicator, the address); joined to a screen's prefix
// they still read their message, under the code padded to four digits.
TEST(CatalogoMensagens, AShortRuleCodeAfterAPrefixReadsItsMessageUnderTheFullCode) {
  teste::TBancoTeste db(teste::NomeTesteAtual());
  teste::TMensageiroRoteiro roteiro;
  TUtilitarios util(db.Sessao(), roteiro);
  const auto catalogo = TextosPorNumero();
  // Every code of fewer than four digits a rule of the core can leave.
  const std::set<std::string> curtos = {"14",  "15",  "82",  "94",  "95",  "96",  "101", "132",
                                        "133", "490", "491", "494", "495", "514", "516"};
  // The table holds them all: the literals of one to three digits written right
  // after "CodigoErro =" or "CodigoErro," in the core (the short codes of
  // tools/codigos_mensagem.py).
  static const std::regex atribuicao(R"re(CodigoErro\s*[=,]\s*"([0-9]{1,3})")re");
  std::set<std::string> nasFontes;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(TUVO_SOURCE_DIR) / "src" / "core")) {
    if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
    const std::string fonte = LerTudo(e.path());
    for (std::sregex_iterator m(fonte.begin(), fonte.end(), atribuicao), fim; m != fim; ++m)
      nasFontes.insert((*m)[1].str());
  }
  EXPECT_EQ(nasFontes, curtos);
  for (const std::string& curto : curtos) {
    SCOPED_TRACE(curto);
    const int numero = std::stoi(curto);
    ASSERT_EQ(catalogo.count(numero), 1u);
    const std::string completo = TUtilitarios::CompletarZeros(curto, 4);
    const auto [texto, tipo] = util.MontarMensagem("FE" + curto, ui::TipoMensagem::Erro, "", {});
    EXPECT_EQ(texto, "FE" + completo + " - " + catalogo.at(numero));
    EXPECT_EQ(tipo, ui::TipoMensagem::Erro);
    EXPECT_EQ(util.MontarMensagem(curto, ui::TipoMensagem::Aviso, "", {}).first, catalogo.at(numero));
  }
}
