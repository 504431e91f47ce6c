// tuvo-cli report for the listings: each listing's fixture holds its edge cases
// as rows written straight into its tables, and the PDF's text is compared with
// its golden (the moment pinned with --at). A listing of nothing writes no file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/RelatorioPdf.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;
using U = TUtilitarios;

namespace {

// One row of the inconsistency table, without its number, which Inserir takes as an argument.
// Inserir also fixes the responsible-party columns, so they are not fields here. Every field but
// admissao is quoted through SQLTexto.
struct TLinhaInconsistencia {
  int mensagem;
  int arquivo;
  std::string registro;
  int linha;
  std::string conteudo;
  std::string tipoEmpresa;
  std::string empresa;
  std::string nomeEmpresa;
  std::string pis;
  std::string admissao;  // SQL literal
  std::string categoria;
  std::string trabalhador;
};

// Builds the INSERT for inconsistency number numero. Each text field goes through SQLTexto, so a
// name with an apostrophe such as "PADARIA D'AVILA" stays one SQL string. admissao is spliced
// unquoted, so the caller chooses between a quoted date and NULL. The responsible party is always
// type 1, 11222333000181, 'ESCRITORIO CONTABIL'. That is the same inscription and name as the
// company row Inconsistencias inserts first.
std::string Inserir(int numero, const TLinhaInconsistencia& l) {
  return "INSERT INTO ZQMTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, CO_REGISTRO, "
         "NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_RSPNL_INCNA, "
         "NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, "
         "CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES (" +
         std::to_string(numero) + ", " + std::to_string(l.mensagem) + ", " + std::to_string(l.arquivo) + ", " +
         U::SQLTexto(l.registro) + ", " + std::to_string(l.linha) + ", " + U::SQLTexto(l.conteudo) +
         ", '1', '11222333000181', 'ESCRITORIO CONTABIL', " + U::SQLTexto(l.tipoEmpresa) + ", " +
         U::SQLTexto(l.empresa) + ", " + U::SQLTexto(l.nomeEmpresa) + ", " + U::SQLTexto(l.pis) + ", " + l.admissao +
         ", " + U::SQLTexto(l.categoria) + ", " + U::SQLTexto(l.trabalhador) + ")";
}

using CliListing = TTesteRelatorioCli;

// Rows of a payroll import (kind 1) and of a closing (kind 3) with the cases the
// listings treat apart: a company change, rows without employer, messages 201
// and 372 (a content shorter than six characters), the empty date content, a
// PIS "0", an inscription with a letter, a CEI.
std::vector<std::string> Inconsistencias() {
  // A 100-character value, used below both as a field content and as names, so the goldens record
  // how an overlong text is laid out.
  const std::string longo(100, 'L');
  // The arquivo field selects the kind: the first six rows have 1 and the last two have 3, which
  // the load and closing runs pick with --kind 1 and --kind 3. The first content and name keep a
  // double space between words.
  const std::vector<TLinhaInconsistencia> linhas = {
      {93, 1, "10", 3, "JOSE  DA SILVA", "1", "11222333000181", "PADARIA D'AVILA", "12345678919", "'2010-01-04'", "1",
       "JOSE  DA SILVA"},
      {372, 1, "40", 4, "122023", "1", "11222333000181", "PADARIA D'AVILA", "12345678919", "'2010-01-04'", "1",
       "JOSE DA SILVA"},
      {372, 1, "40", 5, "12", "1", "11222333000181", "PADARIA D'AVILA", "0", "NULL", "", ""},
      {201, 1, "43", 6, "30/12/1899", "2", "1234567890", "OBRA DO CEI", "20000000013", "'2011-02-03'", "5", longo},
      {109, 1, "10", 7, longo, "1", "10123A57700122", longo, "ABC", "NULL", "01", "X"},
      {64, 1, "00", 1, "", "", "", "", "", "NULL", "", ""},
      {201, 3, "", 0, "", "1", "11222333000181", "PADARIA D'AVILA", "12345678919", "'2010-01-04'", "1",
       "JOSE DA SILVA"},
      {372, 3, "", 0, "", "", "", "", "", "NULL", "", ""},
  };
  // The company row goes in before the inconsistencies; its inscription and name are the ones
  // Inserir writes as the responsible party.
  std::vector<std::string> r = {
      "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
      "VALUES (1, 11222333000181, 'ESCRITORIO CONTABIL', 'R')"};
  // Numbers the rows from 1 in vector order, so the eight rows get NU_INCONSISTENCIA 1 to 8.
  for (size_t i = 0; i < linhas.size(); ++i) r.push_back(Inserir(static_cast<int>(i) + 1, linhas[i]));
  return r;
}

// Three companies (a CNPJ, a CEI, one left out of the selection) and their
// links: a category 5 without work card, a movement date without code, a
// contracting party, a work card with a letter, a 100-character name, a worker
// without link.
std::vector<std::string> Trabalhadores() {
  // A 100-character worker name, given to the worker of the CEI link.
  const std::string longo(100, 'N');
  // The inscription is spliced without quotes as a number, and every company starts in state 'E'.
  // The balance-occurrences test later moves the first one to 'A'.
  auto empresa = [](int tipo, const std::string& inscricao, const std::string& nome) {
    return "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
           "VALUES (" +
           std::to_string(tipo) + ", " + inscricao + ", " + U::SQLTexto(nome) + ", 'E')";
  };
  // pis and ctps go in raw, so the caller writes the quotes, or NULL for a worker without work
  // card; the series and birth date are the same for all.
  auto trabalhador = [](const std::string& pis, const std::string& nome, const std::string& ctps) {
    return "INSERT INTO ZQMTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, DT_NASCIMENTO) VALUES (" +
           pis + ", " + U::SQLTexto(nome) + ", " + ctps + ", '00123', '1980-05-06')";
  };
  // movimento, codigo and tomador are raw SQL literals, so NULL can be passed. The admission is
  // always '2010-01-04', which the --link arguments of later tests write as 04012010. The
  // contracting party's type is always 1.
  auto vinculo = [](int tipo, const std::string& inscricao, const std::string& pis, int categoria,
                    const std::string& movimento, const std::string& codigo, const std::string& tomador) {
    return "INSERT INTO ZQMTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
           "DT_ADMISSAO_VINCULO, DT_OPCAO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, NU_TIPO_INSO_TMDR, "
           "NU_INSCRICAO_TMDR, IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO) VALUES (" +
           std::to_string(tipo) + ", " + inscricao + ", " + pis + ", " + std::to_string(categoria) +
           ", '2010-01-04', '2010-01-04', " + codigo + ", " + movimento + ", 1, " + tomador + ", 2, 0)";
  };
  // JOSE DA SILVA has two links: one at the first company and one at the third, which the
  // selection leaves out. MARIA DIRETORA has category 5 at the first company. The long-named
  // worker is linked only to the CEI, with no movement date. SEM VINCULO has no link row at all.
  return {
      empresa(1, "11222333000181", "PADARIA D'AVILA"),
      empresa(2, "1234567890", "OBRA DO CEI"),
      empresa(1, "11444777000161", "FORA DA SELECAO"),
      trabalhador("12345678919", "JOSE DA SILVA", "'1234567'"),
      trabalhador("20000000013", longo, "'12A'"),
      trabalhador("30000000011", "MARIA DIRETORA", "'7654321'"),
      trabalhador("40000000010", "SEM VINCULO", "NULL"),
      vinculo(1, "11222333000181", "12345678919", 1, "'2024-02-29'", "'I1'", "11444777000161"),
      vinculo(1, "11222333000181", "30000000011", 5, "'2024-02-29'", "NULL", "NULL"),
      vinculo(2, "1234567890", "20000000013", 1, "NULL", "'I1'", "0"),
      vinculo(1, "11444777000161", "12345678919", 1, "NULL", "NULL", "NULL"),
  };
}

}  // namespace

// Both wanted employers are named with their own --employer option. On success the tool prints the
// page count on the standard output, as the many-pages test reads it. Here that count is 2.
TEST_F(CliListing, WorkersOfTheChosenCompaniesMatchTheirGolden) {
  Executar(Trabalhadores());
  // Exit 0 is success. On failure the error stream is shown to explain the assertion.
  ASSERT_EQ(Rodar("workers --employer 1,11222333000181 --employer 2,1234567890 --order name", "trabalhadores"), 0)
      << Erros();
  EXPECT_EQ(Saida(), "2\n");
  const std::string texto = TextoPdf(pdf_);
  // The third company and the unlinked worker exist in the database, so their absence proves the
  // selection filters them.
  EXPECT_EQ(texto.find("FORA DA SELECAO"), std::string::npos);
  EXPECT_EQ(texto.find("SEM VINCULO"), std::string::npos);
  ConferirGolden("trabalhadores.txt", texto);
  // --all takes every company, so the third one's link adds a page: 3.
  ASSERT_EQ(Rodar("workers --all --order pis", "todos"), 0) << Erros();
  EXPECT_EQ(Saida(), "3\n");
  // --all without --order, and an unknown order key, both exit 1. Neither leaves a PDF at pdf_.
  EXPECT_EQ(Rodar("workers --all", "sem-ordem"), 1);
  EXPECT_EQ(Rodar("workers --employer 1,11222333000181 --order salary", "ordem"), 1);
  EXPECT_FALSE(fs::exists(pdf_));
}

// An empty company table exits 2, and the error line carries a catalogue code ending in 0086. The
// three rows then cover a company in state 'A' with contact fields, a CEI with address fields, and
// a 100-character name. Together they fit on one page.
TEST_F(CliListing, CompaniesWithTheResponsiblePartyMatchTheirGolden) {
  EXPECT_EQ(Rodar("companies", "nenhuma"), 2);
  EXPECT_NE(Erros().find("0086"), std::string::npos) << Erros();
  Executar(
      {"INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA, "
       "NO_CONTATO, NU_DDD, NU_TELEFONE, CO_ENDERECO_VIRTUAL_CONTATO) VALUES (1, 11222333000181, "
       "'ESCRITORIO CONTABIL', 'A', 'ANA CONTADORA', 61, 33445566, 'ana@contabil.com.br')",
       "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA, "
       "NU_IBGE, NU_INSS, NU_SIMPLES, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, SG_UF, NU_CEP, NU_DDD, "
       "NU_TELEFONE) VALUES (2, 1234567890, 'OBRA DO CEI', 'E', 4711302, 515, 1, 'RUA DAS FLORES 10', "
       "'CENTRO', 'SAO PAULO', 'SP', 1234567, 11, 22334455)",
       "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
       "VALUES (1, 11444777000161, " +
           U::SQLTexto(std::string(100, 'E')) + ", 'E')"});
  ASSERT_EQ(Rodar("companies", "empresas"), 0) << Erros();
  EXPECT_EQ(Saida(), "1\n");
  ConferirGolden("empresas.txt", TextoPdf(pdf_));
}

// alteracao writes one change row for a category 1 link admitted on '2010-01-04'. confirmada and
// empregado are raw literals, so 'S', 'N' or NULL can be passed.
TEST_F(CliListing, ConfirmedCadastralChangesByEmployerMatchTheirGolden) {
  std::vector<std::string> comandos = Trabalhadores();
  auto alteracao = [](int tipo, const std::string& inscricao, const std::string& pis, int alteracao,
                      const std::string& anterior, const std::string& confirmada, const std::string& empregado) {
    return "INSERT INTO ZQMTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
           "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
           "NU_EMPRESA_TORVI_ALT_CADASTRAL, NU_EMPREGADO_TORVI_ALT_CDSTL) VALUES (" +
           std::to_string(tipo) + ", " + inscricao + ", " + pis + ", 1, '2010-01-04', " + std::to_string(alteracao) +
           ", " + U::SQLTexto(anterior) + ", " + confirmada + ", 123456, " + empregado + ")";
  };
  comandos.push_back(alteracao(1, "11222333000181", "12345678919", 1, "JOSE DA SILVA SAURO", "'S'", "987"));
  // A 500-character previous content, for the layout of a long value.
  comandos.push_back(alteracao(1, "11222333000181", "30000000011", 2, std::string(500, 'A'), "'S'", "NULL"));
  // An unconfirmed change ('N'), which the check on "NAO CONFIRMADA" requires to be left out.
  comandos.push_back(alteracao(1, "11222333000181", "12345678919", 3, "NAO CONFIRMADA", "'N'", "988"));
  comandos.push_back(alteracao(2, "1234567890", "20000000013", 1, "ANTIGO", "'S'", "989"));
  // Run before the rows are inserted, so the listing finds nothing and exits 2.
  EXPECT_EQ(Rodar("cadastral-changes", "nenhuma"), 2);
  Executar(comandos);
  ASSERT_EQ(Rodar("cadastral-changes", "alteracoes"), 0) << Erros();
  // Two confirmed changes at the first company and one at the CEI fit in 2 pages.
  EXPECT_EQ(Saida(), "2\n");
  const std::string texto = TextoPdf(pdf_);
  EXPECT_EQ(texto.find("NAO CONFIRMADA"), std::string::npos);
  ConferirGolden("alteracoes-cadastrais.txt", texto);
}

// conta writes an account row whose category depends on the PIS: 5 for 30000000011, matching
// MARIA's link, and 1 for all others. Every account carries the same employee and company numbers.
TEST_F(CliListing, BalanceOccurrencesOfAllCompaniesAndOfOneLink) {
  std::vector<std::string> comandos = Trabalhadores();
  auto conta = [](int tipo, const std::string& inscricao, const std::string& pis, const std::string& nome, int empresa,
                  int situacaoPis, int conta) {
    return "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
           "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_EMPRESA_TORVI, NU_SITUACAO_CONTA_EMPRESA, "
           "NU_SITUACAO_PIS, NU_SITUACAO_CONTA_EMPREGADO) VALUES (" +
           std::to_string(tipo) + ", " + inscricao + ", " + pis + ", " + (pis == "30000000011" ? "5" : "1") +
           ", '2010-01-04', " + U::SQLTexto(nome) + ", 4567, 123456, " + std::to_string(empresa) + ", " +
           std::to_string(situacaoPis) + ", " + std::to_string(conta) + ")";
  };
  // A name that differs; an unmatched PIS with the same name and an account not
  // found; a name that differs only in case (selected, nothing printed); a
  // company occurrence alone; a closed link (not selected).
  comandos.push_back(conta(1, "11222333000181", "12345678919", "JOSE DA SILVA SAURO", 0, 1, 0));
  comandos.push_back(conta(1, "11222333000181", "30000000011", "MARIA DIRETORA", 0, 2, 3));
  comandos.push_back(conta(2, "1234567890", "20000000013", std::string(100, 'n'), 0, 1, 0));
  // The third company's link is closed by the UPDATE below. That UPDATE sets IC_ESTADO_MOVIMENTO
  // to 2 on every link of that inscription.
  comandos.push_back(conta(1, "11444777000161", "12345678919", "JOSE DA SILVA", 2, 0, 0));
  comandos.push_back(
      "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE NU_INSCRICAO = 11444777000161");
  // The first employer is also the responsible party.
  comandos.push_back("UPDATE ZQMTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE NU_INSCRICAO = 11222333000181");
  // The updates run after the inserts, in the same batch.
  Executar(comandos);
  ASSERT_EQ(Rodar("balance-occurrences", "todas"), 0) << Erros();
  const std::string texto = TextoPdf(pdf_);
  EXPECT_EQ(texto.find("FORA DA SELECAO"), std::string::npos);
  // The 100-character lowercase name differs from the worker's uppercase name only in case, and
  // must not be printed.
  EXPECT_EQ(texto.find(std::string(100, 'n')), std::string::npos);
  ConferirGolden("ocorrencias-saldo.txt", texto);

  // The link is written as type, inscription, PIS, category and admission, with '2010-01-04' given
  // as 04012010. JOSE's single selected link takes 1 page, and MARIA's occurrence stays out.
  ASSERT_EQ(Rodar("balance-occurrences --link 1,11222333000181,12345678919,1,04012010", "vinculo"), 0) << Erros();
  EXPECT_EQ(Saida(), "1\n");
  EXPECT_EQ(TextoPdf(pdf_).find("MARIA"), std::string::npos);
  // The same worker's link at the third company was closed above. Asking for it exits 2 and writes
  // no file.
  EXPECT_EQ(Rodar("balance-occurrences --link 1,11444777000161,12345678919,1,04012010", "fechado"), 2);
  EXPECT_FALSE(fs::exists(pdf_));
}

TEST_F(CliListing, CompanyAndWorkerBalances) {
  std::vector<std::string> comandos = Trabalhadores();
  // This conta also takes the account number, the balance and the interest credit date as raw
  // literals. The company account situation is 0 and the PIS situation is 1 for every row.
  auto conta = [](int tipo, const std::string& inscricao, const std::string& pis, int categoria,
                  const std::string& nome, const std::string& numero, const std::string& saldo,
                  const std::string& credito, int situacao) {
    return "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
           "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_EMPRESA_TORVI, NU_SITUACAO_CONTA_EMPRESA, "
           "NU_SITUACAO_PIS, NU_SITUACAO_CONTA_EMPREGADO, VR_SALDO_RESCISORIO, DT_CREDITO_JUROS) VALUES (" +
           std::to_string(tipo) + ", " + inscricao + ", " + pis + ", " + std::to_string(categoria) +
           ", '2010-01-04', " + U::SQLTexto(nome) + ", " + numero + ", 123456, 0, 1, " + std::to_string(situacao) +
           ", " + saldo + ", " + credito + ")";
  };
  // A seven-digit balance with cents and a credit date.
  comandos.push_back(
      conta(1, "11222333000181", "12345678919", 1, "JOSE DA SILVA", "4567", "1234567.89", "'2024-01-10'", 0));
  // A zero balance with no account number and no credit date.
  comandos.push_back(conta(1, "11222333000181", "30000000011", 5, "MARIA DIRETORA", "NULL", "0", "NULL", 0));
  // An account for a worker who has no link at this company, with account situation 3. The check
  // on "NAO LOCALIZADA" requires it to be left out.
  comandos.push_back(conta(1, "11222333000181", "20000000013", 1, "NAO LOCALIZADA", "1", "1", "NULL", 3));
  comandos.push_back(conta(2, "1234567890", "20000000013", 1, "OBRA", "99", "10.5", "'2024-01-10'", 0));
  Executar(comandos);
  ASSERT_EQ(Rodar("company-balance --employer 1,11222333000181 --order pis", "empresa"), 0) << Erros();
  const std::string texto = TextoPdf(pdf_);
  EXPECT_EQ(texto.find("NAO LOCALIZADA"), std::string::npos);
  ConferirGolden("saldo-empresa.txt", texto);
  // The third company has no accounts, so the listing exits 2.
  EXPECT_EQ(Rodar("company-balance --employer 1,11444777000161", "sem-contas"), 2);
  // category is not an accepted key for --order here, so the run exits 1.
  EXPECT_EQ(Rodar("company-balance --employer 1,11222333000181 --order category", "ordem"), 1);

  // A CEI prints as a CEI.
  ASSERT_EQ(Rodar("worker-balance --link 2,1234567890,20000000013,1,04012010", "cei"), 0) << Erros();
  const std::string cei = TextoPdf(pdf_);
  // The CEI is printed zero-padded to twelve digits and never in the dotted CNPJ layout checked
  // just after.
  EXPECT_NE(cei.find("001234567890"), std::string::npos) << cei;
  EXPECT_EQ(cei.find("00.001.234/5678-90"), std::string::npos) << cei;
  ConferirGolden("saldo-trabalhador.txt", cei);
  // The CEI account's number is 99, so asking for bank worker 98 selects nothing and exits 2.
  EXPECT_EQ(Rodar("worker-balance --link 2,1234567890,20000000013,1,04012010 --bank-worker 98", "outro"), 2);
}

// Generated files of every listed kind; two rescission files without protocol,
// so that a listing selecting by kind and protocol alone would mix them.
std::vector<std::string> ArquivosEnviados() {
  // The send date is written only when a protocol is given; a NULL protocol gives a NULL date.
  auto arquivo = [](const std::string& id, const std::string& protocolo, int tipo) {
    return "INSERT INTO ZQMTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO) "
           "VALUES (" +
           U::SQLTexto(id) + ", " + protocolo + ", " + (protocolo == "NULL" ? "NULL" : "'2024-03-01 10:00:00'") + ", " +
           std::to_string(tipo) + ")";
  };
  // Every company of a file gets the same total and collection date; barras is quoted, so an empty
  // string is stored as ''.
  auto empresa = [](const std::string& id, int tipo, const std::string& inscricao, const std::string& nome,
                    const std::string& barras) {
    return "INSERT INTO ZQMTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
           "NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA, "
           "DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES (" +
           U::SQLTexto(id) + ", " + std::to_string(tipo) + ", " + inscricao + ", " + U::SQLTexto(nome) + ", 4321.09, " +
           U::SQLTexto(barras) + ", '2024-03-15')";
  };
  // Every worker is written with category 5, admission '2010-01-04' and the same total; movimento
  // and codigo are raw literals.
  auto trabalhador = [](const std::string& id, int tipo, const std::string& inscricao, const std::string& pis,
                        const std::string& nome, const std::string& movimento, const std::string& codigo) {
    return "INSERT INTO ZQMTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
           "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, "
           "VR_TOTAL_RECOLHIDO, CO_MOVIMENTACAO, DT_MOVIMENTACAO) VALUES (" +
           U::SQLTexto(id) + ", " + std::to_string(tipo) + ", " + inscricao + ", " + pis + ", 5, '2010-01-04', " +
           U::SQLTexto(nome) + ", 123.45, " + codigo + ", " + movimento + ")";
  };
  // Four file identifiers that differ only in the last digit. a is kind 3 with a protocol, b is
  // kind 3 without one, c is kind 7 and d is kind 6.
  const std::string a = "202403011030150001234567890001", b = "202403011030150001234567890002",
                    c = "202403011030150001234567890003", d = "202403011030150001234567890004";
  const std::string linha = "858300000122345602392020403150624379800122233329";
  return {
      arquivo(a, "'ABCDEFGH12345678ABCDEFGH12345678'", 3),
      arquivo(b, "NULL", 3),
      arquivo(c, "NULL", 7),
      arquivo(d, "NULL", 6),
      empresa(a, 1, "11222333000181", "PADARIA D'AVILA", linha),
      empresa(a, 2, "1234567890", "OBRA DO CEI", ""),
      trabalhador(a, 1, "11222333000181", "12345678919", "JOSE DA SILVA", "'2024-02-29'", "'I1'"),
      trabalhador(a, 1, "11222333000181", "30000000011", "MARIA DIRETORA", "'2024-02-29'", "NULL"),
      trabalhador(a, 2, "1234567890", "20000000013", "SEM MOVIMENTO", "NULL", "'I1'"),
      empresa(b, 1, "11444777000161", "OUTRO ARQUIVO SEM PROTOCOLO", ""),
      trabalhador(b, 1, "11444777000161", "12345678919", "DO OUTRO ARQUIVO", "NULL", "NULL"),
      empresa(c, 1, "11222333000181", "PADARIA D'AVILA", ""),
      trabalhador(c, 1, "11222333000181", "12345678919", "JOSE DA SILVA", "NULL", "NULL"),
      empresa(d, 1, "11222333000181", "PADARIA D'AVILA", linha),
      trabalhador(d, 1, "11222333000181", "12345678919", "JOSE DA SILVA", "NULL", "NULL"),
      trabalhador(d, 1, "11222333000181", "30000000011", "MARIA DIRETORA", "NULL", "NULL"),
  };
}

TEST_F(CliListing, SentFilesOfEachKindListOnlyTheirOwnFile) {
  Executar(ArquivosEnviados());
  ASSERT_EQ(Rodar("sent-file --file 202403011030150001234567890001", "enviado"), 0) << Erros();
  std::string texto = TextoPdf(pdf_);
  // The 32-character protocol is printed as four groups of eight characters joined by dots.
  EXPECT_NE(texto.find("ABCDEFGH.12345678.ABCDEFGH.12345678"), std::string::npos) << texto;
  ConferirGolden("arquivo-enviado.txt", texto);
  ASSERT_EQ(Rodar("sent-file --file 202403011030150001234567890002", "a-enviar"), 0) << Erros();
  texto = TextoPdf(pdf_);
  // File b has no protocol, so its heading says "A SEREM ENVIADOS". It must not show PADARIA,
  // which belongs only to files a, c and d.
  EXPECT_NE(texto.find("A SEREM ENVIADOS"), std::string::npos);
  EXPECT_EQ(texto.find("PADARIA"), std::string::npos);
  ASSERT_EQ(Rodar("sent-file --file 202403011030150001234567890003", "saldo"), 0) << Erros();
  ConferirGolden("solicitacao-saldo.txt", TextoPdf(pdf_));
  ASSERT_EQ(Rodar("sent-file --file 202403011030150001234567890004", "reenvio"), 0) << Erros();
  texto = TextoPdf(pdf_);
  // The 48-digit line is printed as four groups of eleven digits, each followed by one more digit
  // after a space.
  EXPECT_NE(texto.find("85830000012 2 34560239202 0 40315062437 9 80012223332 9"), std::string::npos) << texto;
  ConferirGolden("solicitacao-reenvio.txt", texto);
  // The third company's inscription is not in file d. The run exits 2 with the "no data for the
  // report" message.
  EXPECT_EQ(Rodar("sent-file --file 202403011030150001234567890004 --inscription 11444777000161", "vazio"), 2);
  EXPECT_NE(Erros().find("Não há dados para gerar o relatório"), std::string::npos) << Erros();
  // A file identifier absent from the table exits 2.
  EXPECT_EQ(Rodar("sent-file --file 999", "desconhecido"), 2);
}

TEST_F(CliListing, ASentFileOrderedByNameDescendingAndItsWorkersToo) {
  Executar(ArquivosEnviados());
  const std::string arquivo = "sent-file --file 202403011030150001234567890001";
  // The first key orders the companies and the second orders each company's workers. The
  // assertions below check both levels in each direction.
  ASSERT_EQ(Rodar(arquivo + " --order name:desc,name:desc", "decrescente"), 0) << Erros();
  std::string texto = TextoPdf(pdf_);
  EXPECT_LT(texto.find("PADARIA D'AVILA"), texto.find("OBRA DO CEI")) << texto;
  EXPECT_LT(texto.find("MARIA DIRETORA"), texto.find("JOSE DA SILVA")) << texto;
  ASSERT_EQ(Rodar(arquivo + " --order name,name", "crescente"), 0) << Erros();
  texto = TextoPdf(pdf_);
  EXPECT_LT(texto.find("OBRA DO CEI"), texto.find("PADARIA D'AVILA")) << texto;
  EXPECT_LT(texto.find("JOSE DA SILVA"), texto.find("MARIA DIRETORA")) << texto;
  // Each of these is rejected with exit 1 and leaves no PDF: an unknown direction suffix, an
  // unknown key, three keys, a column name and a space instead of a colon.
  for (const char* ordem : {"name:down", "name,color", "name,name,name", "NO_RAZAO_SOCIAL", "name desc"}) {
    EXPECT_EQ(Rodar(arquivo + " --order '" + ordem + "'", "uso"), 1) << ordem;
    EXPECT_FALSE(fs::exists(pdf_)) << ordem;
  }
}

TEST_F(CliListing, KeyOccurrencesAcceptedAndRejected) {
  const std::string aceito = "202403011030150001234567890011", recusado = "202403011030150001234567890012";
  // The responsible party's name is stored with a leading and a trailing space.
  auto responsavel = [](const std::string& id, const std::string& estado, const std::string& mensagem) {
    return "INSERT INTO ZQMTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_RESPONSA, "
           "NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, IC_ESTADO_HMLGO, DE_MENSAGEM) VALUES (" +
           U::SQLTexto(id) + ", 1, '11222333000181', ' ESCRITORIO CONTABIL ', " + U::SQLTexto(estado) + ", " +
           U::SQLTexto(mensagem) + ")";
  };
  // Every company row carries the same guide, establishment, inscription and name; only the file,
  // line and message vary.
  auto empresa = [](const std::string& id, int linha, const std::string& mensagem) {
    return "INSERT INTO ZQMTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
           "NU_IDENTIFICADOR_GUIA, NU_ESTABELECIMENTO, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, "
           "NO_RAZAO_SOCIAL, DE_MENSAGEM) VALUES (" +
           U::SQLTexto(id) + ", " + std::to_string(linha) + ", 98765, 1, 1, 11222333000181, 'PADARIA', " +
           U::SQLTexto(mensagem) + ")";
  };
  auto trabalhador = [](const std::string& id, int linha, const std::string& chave, const std::string& codigo) {
    return "INSERT INTO ZQMTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
           "NU_LINHA_ARQUIVO_EMPREGADO, NU_PIS, DT_ADMISSAO, NU_CATEGORIA, NU_EMPREGADO, NO_EMPREGADO, CO_SAQUE, "
           "DT_VALIDADE_GUIA, CO_HOMOLOGACAO_TORVI, SG_BASE_DADOS, CO_MENSAGEM, DE_MENSAGEM, CO_MOVIMENTACAO, "
           "DT_MOVIMENTACAO) VALUES (" +
           U::SQLTexto(id) + ", 2, " + std::to_string(linha) +
           ", 12345678919, '2010-01-04', 1, 777, 'JOSE DA SILVA', '01', '2024-03-20', " + U::SQLTexto(chave) +
           ", 'DF', " + U::SQLTexto(codigo) + ", 'Movimento MOTIVO: um motivo: dois', 'I1', NULL)";
  };
  // The accepted file holds one worker with a 22-character key and one with a 3-character key. The
  // rejected file holds a company with a message and a worker with an empty key.
  Executar({responsavel(aceito, "1", "Arquivo acatado"), empresa(aceito, 2, ""),
            trabalhador(aceito, 3, "1234567890123456789012", "A01"), trabalhador(aceito, 4, "123", "A02"),
            responsavel(recusado, "2", "Arquivo rejeitado. MOTIVO: teste"), empresa(recusado, 2, "Empresa recusada"),
            trabalhador(recusado, 3, "", "E12")});
  ASSERT_EQ(Rodar("key-occurrences --file " + aceito, "acatadas"), 0) << Erros();
  std::string texto = TextoPdf(pdf_);
  EXPECT_NE(texto.find("MOVIMENTAÇÕES ACATADAS"), std::string::npos);
  // The 22-digit key is printed in four dash-separated groups of 1, 11, 8 and 2 digits.
  EXPECT_NE(texto.find("1-23456789012-34567890-12"), std::string::npos) << texto;
  ConferirGolden("chave-acatadas.txt", texto);
  ASSERT_EQ(Rodar("key-occurrences --file " + recusado + " --company-line 2 --worker-line 3", "rejeitadas"), 0)
      << Erros();
  texto = TextoPdf(pdf_);
  EXPECT_NE(texto.find("MOVIMENTAÇÕES REJEITADAS"), std::string::npos);
  ConferirGolden("chave-rejeitadas.txt", texto);
  EXPECT_EQ(Rodar("key-occurrences --file 999", "nenhuma"), 2);
  // --worker-line without --company-line is a usage error, exit 1.
  EXPECT_EQ(Rodar("key-occurrences --file " + aceito + " --worker-line 3", "uso"), 1);
}

TEST_F(CliListing, InconsistenciesOfALoadAndOfTheClosingMatchTheirGoldens) {
  Executar(Inconsistencias());
  ASSERT_EQ(Rodar("inconsistencies --kind 1", "carga"), 0) << Erros();
  EXPECT_EQ(Saida(), "1\n");
  EXPECT_EQ(Erros(), "");
  ConferirGolden("inconsistencias-folha.txt", TextoPdf(pdf_));
  ASSERT_EQ(Rodar("inconsistencies --kind 3", "fechamento"), 0) << Erros();
  const std::string texto = TextoPdf(pdf_);
  EXPECT_EQ(texto.find("LINHA DO ERRO"), std::string::npos);
  ConferirGolden("inconsistencias-fechamento.txt", texto);
}

// 600 inconsistencies of kind 2, split into the first 300 under one company and the other 300
// under another. The page count read from the standard output must exceed 9, and the total is
// printed zero-padded to three digits. For example, 12 pages give "PAG: 001/012" through "PAG:
// 012/012".
TEST_F(CliListing, AListingOfManyPagesNumbersEveryPageOverTheTotal) {
  std::vector<std::string> comandos;
  for (int i = 0; i < 600; ++i)
    comandos.push_back(Inserir(i + 1, {93, 2, "1", i + 1, "NOME", "1", i < 300 ? "11222333000181" : "11444777000161",
                                       "EMPRESA", "12345678919", "'2010-01-04'", "1", "NOME"}));
  Executar(comandos);
  ASSERT_EQ(Rodar("inconsistencies --kind 2", "muitas"), 0) << Erros();
  const int paginas = std::stoi(Saida());
  ASSERT_GT(paginas, 9);
  const std::string total = U::CompletarZeros(std::to_string(paginas), 3);
  const std::string texto = TextoPdf(pdf_);
  EXPECT_NE(texto.find("PAG: 001/" + total), std::string::npos);
  EXPECT_NE(texto.find("PAG: " + total + "/" + total), std::string::npos);
  // The company heading is repeated on the pages its rows continue on.
  size_t cabecalhos = 0;
  // Counts every occurrence of the first company's heading. More than one means the heading was
  // repeated when its 300 rows ran past a page.
  for (size_t p = texto.find("EMPRESA: 11.222.333/0001-81"); p != std::string::npos;
       p = texto.find("EMPRESA: 11.222.333/0001-81", p + 1))
    ++cabecalhos;
  EXPECT_GT(cabecalhos, 1u);
}

// Kind 4 has no rows in an empty database, so it exits 2 with code 0086 and writes no file. Kind
// 6, or --order on this listing, exits 1.
TEST_F(CliListing, AnEmptyListingWritesNothing) {
  EXPECT_EQ(Rodar("inconsistencies --kind 4", "vazia"), 2);
  EXPECT_NE(Erros().find("0086"), std::string::npos) << Erros();
  EXPECT_FALSE(fs::exists(pdf_));
  EXPECT_EQ(Rodar("inconsistencies --kind 6", "uso"), 1);
  EXPECT_EQ(Rodar("inconsistencies --kind 1 --order name", "uso"), 1);
}
