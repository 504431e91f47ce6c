// The payroll file generator: the files it writes have the layout and order of
// a payroll file, fields that pass the checks that need no domain object
// (check digits, dates and their relations, codes of the delivered reference
// tables and their allowed combinations), a payment date inside the edition's
// window, and each requested fault exactly where it reports it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "amostras/GeradorFolha.h"
#include "base/Texto.h"
#include "files/Arquivo.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/DatasTeste.h"

using namespace tuvo;
namespace fs = std::filesystem;
using A = TArquivo;
using U = TUtilitarios;

namespace {

using tuvo::teste::D;

// Values of one column of a delivered reference table (db/ref/<table>.tsv).
std::set<std::string> Referencia(const std::string& tabela, const std::string& coluna) {
  // Reads the table from the source tree. The first line is the header naming the columns, and
  // each later line is one row split on tabs.
  std::ifstream in(fs::path(TUVO_SOURCE_DIR) / "db" / "ref" / (tabela + ".tsv"));
  std::string linha;
  std::getline(in, linha);
  const auto nomes = texto::Dividir(linha, '\t');
  // Index of the requested column in the header. If the name is absent this equals the number of
  // columns, and the .at below then throws on the first data row.
  const auto pos = std::find(nomes.begin(), nomes.end(), coluna) - nomes.begin();
  // Collecting into a set drops duplicates and gives the tests a quick membership check with
  // count.
  std::set<std::string> r;
  while (std::getline(in, linha)) r.insert(texto::Dividir(linha, '\t').at(static_cast<size_t>(pos)));
  return r;
}

// Shorthands for field extraction. Positions are 1-based: the record type is F(l, 1, 2), and on a
// 360-character line the last field ends at position 359, leaving position 360 (index 359) for the
// '*'.
std::string F(const std::string& linha, int inicio, int tamanho) { return A::Campo(linha, inicio, tamanho); }
int N(const std::string& linha, int inicio, int tamanho) { return A::CampoInteiro(linha, inicio, tamanho); }

// What the structure pass of the import checks, and the key order of the
// record pass: empty for a well-formed file.
std::vector<std::string> ProblemasEstrutura(const std::vector<std::string>& linhas) {
  std::vector<std::string> p;
  auto tipo = [&](size_t i) { return A::TipoRegistro(linhas[i], -1); };
  // The frame must start with header 00, employer 10 and worker 40, and end with trailer 90. A
  // shorter or differently framed file yields that single code, and no per-line checks run.
  if (linhas.size() < 4 || tipo(0) != 0 || tipo(1) != 10 || tipo(2) != 40 || tipo(linhas.size() - 1) != 90)
    return {"385"};
  int cabecalhos = 0, trailers = 0;
  std::string empresaAnterior, chaveAnterior;
  // Messages carry 1-based line numbers, so the first line of the file is reported as "na linha
  // 1".
  for (size_t i = 0; i < linhas.size(); ++i) {
    const std::string& l = linhas[i];
    const std::string onde = " na linha " + std::to_string(i + 1);
    // A line of the wrong length is reported for its size and, if it is shorter than 360, also for
    // the missing '*'.
    if (l.size() != 360) p.push_back("tamanho" + onde);
    if (l.size() < 360 || l[359] != '*') p.push_back("sem *" + onde);
    const int t = tipo(i);
    // Header and trailer are counted wherever they appear, so a repeated 00 or 90 in the middle is
    // caught after the loop.
    cabecalhos += t == 0;
    trailers += t == 90;
    // -2 stands for "past the end". An employer on the last line therefore gets "10 sem 40", and a
    // worker or complement there gets "sequência".
    const int seguinte = i + 1 < linhas.size() ? tipo(i + 1) : -2;
    if (t == 10) {
      if (seguinte != 40) p.push_back("10 sem 40" + onde);
      // The employer key is positions 3 to 17 (inscription type and number). Keys must rise
      // strictly, so a repeated employer is flagged too. Clearing chaveAnterior restarts worker
      // ordering for each employer.
      const std::string chave = F(l, 3, 15);
      if (!empresaAnterior.empty() && chave <= empresaAnterior) p.push_back("empregador fora de ordem" + onde);
      empresaAnterior = chave;
      chaveAnterior.clear();
    } else if (t == 40 || (t >= 43 && t <= 45)) {
      if (seguinte != 10 && seguinte != 40 && (seguinte < 43 || seguinte > 45) && seguinte != 90)
        p.push_back("sequência" + onde);
      if (F(l, 3, 15) != empresaAnterior) p.push_back("empregador diferente" + onde);
      // PIS, admission date as yyyymmdd, category.
      const std::string adm = F(l, 44, 8);
      // The admission field is ddmmyyyy and is reordered so that string comparison follows dates:
      // "05101988" becomes "19881005", which is placed between the PIS and the category.
      const std::string chave = F(l, 33, 11) + adm.substr(4, 4) + adm.substr(2, 2) + adm.substr(0, 2) + F(l, 52, 2);
      if (t == 40) {
        // Worker keys rise strictly within one employer. A complement must repeat the key of the
        // worker it follows, otherwise it belongs to someone else.
        if (!chaveAnterior.empty() && chave <= chaveAnterior) p.push_back("trabalhador fora de ordem" + onde);
        chaveAnterior = chave;
      } else if (chave != chaveAnterior) {
        p.push_back("complemento de outro trabalhador" + onde);
      }
    } else if (t != 0 && t != 90) {
      p.push_back("tipo " + F(l, 1, 2) + onde);
    }
  }
  // Header and trailer must each appear exactly once.
  if (cabecalhos != 1 || trailers != 1) p.push_back("00 ou 90 repetido");
  return p;
}

// Counts the lines of one record type.
int Contar(const TFolhaGerada& f, int tipo) {
  int n = 0;
  for (const auto& l : f.linhas) n += A::TipoRegistro(l, -1) == tipo;
  return n;
}

// Builds generator options for a March 2025 edition; only the sizes and the seed vary between
// tests.
TOpcoesFolha Opcoes(int empresas, int trabalhadores, uint64_t semente = 1) {
  TOpcoesFolha o;
  o.empresas = empresas;
  o.trabalhadores = trabalhadores;
  o.anoEdital = 2025;
  o.mesEdital = 3;
  o.semente = semente;
  return o;
}

// Rebuilds both CPF check digits. The first uses the first 9 digits with weights 10 down to 2, the
// second uses the first 10 with weights 11 down to 2. A remainder below 2 gives 0, otherwise 11
// minus the remainder. For "111444777" the first sum is 162, 162 % 11 = 8, giving digit 3; the
// second sum is 204, remainder 6, giving digit 5.
bool CpfValido(const std::string& cpf) {
  if (cpf.size() != 11 || !U::SoDigitos(cpf)) return false;
  auto digito = [&](int n) {
    int soma = 0;
    for (int i = 0; i < n; ++i) soma += (cpf[static_cast<size_t>(i)] - '0') * (n + 1 - i);
    return soma % 11 < 2 ? 0 : 11 - soma % 11;
  };
  return digito(9) == cpf[9] - '0' && digito(10) == cpf[10] - '0';
}

}  // namespace

// ================================================================= layout

TEST(GeradorFolha, FilesHaveTheLayoutOrderAndCountsOfAPayrollFile) {
  struct Caso {
    int empresas, trabalhadores;
    bool complementos;
    uint64_t semente;
  };
  // The cases cover a single employer and worker, larger files, a file without complements, and as
  // many employers as workers.
  const Caso casos[] = {{1, 1, true, 1}, {3, 20, true, 2}, {12, 200, true, 3}, {10, 37, false, 4}, {25, 25, true, 5}};
  for (const auto& c : casos) {
    auto o = Opcoes(c.empresas, c.trabalhadores, c.semente);
    o.complementos = c.complementos;
    const TFolhaGerada f = TGeradorFolha::Gerar(o);
    const std::string caso = std::to_string(c.empresas) + "/" + std::to_string(c.trabalhadores);
    // The generated lines must pass the same structure pass that an imported file goes through.
    EXPECT_EQ(ProblemasEstrutura(f.linhas), std::vector<std::string>{}) << caso;
    EXPECT_EQ(Contar(f, 10), c.empresas) << caso;
    EXPECT_EQ(Contar(f, 40), c.trabalhadores) << caso;
    if (!c.complementos) {
      EXPECT_EQ(Contar(f, 43) + Contar(f, 44) + Contar(f, 45), 0) << caso;
    }
    // No faults were requested, so none may be reported.
    EXPECT_TRUE(f.falhas.empty());

    // Filler checks for each record type: blanks, zeros or nines must fill the unused ranges.
    for (const auto& l : f.linhas) {
      switch (A::TipoRegistro(l, -1)) {
        case 0:
          EXPECT_TRUE(A::VerificarBrancos(F(l, 3, 51)));
          EXPECT_EQ(F(l, 54, 1), "2");
          EXPECT_TRUE(A::VerificarBrancos(F(l, 300, 60)));
          break;
        case 10:
          EXPECT_TRUE(A::VerificarZeros(F(l, 18, 36), 36));
          EXPECT_TRUE(A::VerificarBrancos(F(l, 217, 143)));
          break;
        case 40:
          EXPECT_TRUE(A::VerificarBrancos(F(l, 321, 39)));
          break;
        case 90:
          EXPECT_TRUE(A::VerificarNoves(F(l, 3, 51), 51));
          EXPECT_TRUE(A::VerificarBrancos(F(l, 54, 306)));
          break;
        // Any other type here is a complement (43 to 45), since the structure check above already
        // rejected every other type.
        default:  // complements
          EXPECT_EQ(F(l, 18, 1), "0");
          EXPECT_TRUE(A::VerificarZeros(F(l, 19, 14), 14));
          EXPECT_TRUE(A::VerificarBrancos(F(l, 348, 12)));
      }
    }
  }
}

TEST(GeradorFolha, FieldsPassTheChecksThatNeedNoDomainObject) {
  // The allowed code sets are loaded from the delivered tables so the generator is checked against
  // the same data the program ships.
  const auto ufs = Referencia("ZQMTBT08_UNIDADE_FEDERACAO", "SG_UF");
  const auto cnaes = Referencia("ZQMTBT03_ATIVIDADE_CNAE_NIVEL_5", "NU_IBGE");
  const auto fpas = Referencia("ZQMTBT01_FPAS", "NU_INSS");
  const auto simples = Referencia("ZQMTBT02_TIPO_OPCAO_SIMPLES", "NU_SIMPLES");
  const auto categorias = Referencia("ZQMTBT04_CATEGORIA_EMPREGADO", "NU_CATEGORIA");
  const auto cbos = Referencia("ZQMTBT05_OCUPACAO_NIVEL_4", "CO_CBO");
  const auto saques = Referencia("ZQMTBT06_MOTIVO_SAQUE", "CO_SAQUE");
  const auto movimentos = Referencia("ZQMTBT07_TIPO_MOVIMENTACAO", "CO_MOVIMENTACAO");
  const auto graus = Referencia("ZQMTBT09_TIPO_GRAU_INSTRUCAO", "NU_GRAU_INSTRUCAO");
  std::set<std::string> combinacoes;
  {
    // Rows are kept whole, tab-joined, and compared with the "saque, movement, category" string
    // built for each worker. The columns of this table must therefore be in that order.
    std::ifstream in(fs::path(TUVO_SOURCE_DIR) / "db" / "ref" / "ZQMTBT23_SAQUE_MVMNO_CATEGORIA.tsv");
    std::string linha;
    std::getline(in, linha);
    while (std::getline(in, linha)) combinacoes.insert(linha);
  }
  // Compares codes by numeric value, dropping leading zeros: "0001234" becomes "1234".
  auto num = [](const std::string& s) { return std::to_string(U::TextoParaInt64(s)); };

  // A large file, so that most code paths of the generator are taken.
  const TFolhaGerada f = TGeradorFolha::Gerar(Opcoes(20, 600, 7));
  const TDataHora limiteRescisao = D(29, 2, 2024);
  std::set<std::string> pisVistos, combinacoesUsadas;
  // This state carries from each employer to its workers and from each worker to its complements.
  // It relies on the record order that the structure test guarantees.
  int fpasEmpresa = 0, tipoEmpresa = 0;
  TDataHora opcao = 0, rescisao = 0;
  bool semComplemento = false;
  std::map<int, std::set<std::string>> competencias;

  for (const auto& l : f.linhas) {
    const int tipo = A::TipoRegistro(l, -1);
    if (tipo == 0) {
      EXPECT_EQ(N(l, 55, 1), 1);
      EXPECT_TRUE(U::ValidarCNPJ(A::CampoNumero(l, 56, 14)));
      EXPECT_TRUE(U::NomeValido(A::CampoTexto(l, 70, 30)));
      EXPECT_TRUE(U::NomeValido(A::CampoTexto(l, 100, 20)) && U::SoLetras(A::CampoTexto(l, 100, 20)));
      EXPECT_TRUE(A::VerificarDigitos(F(l, 190, 8)) && A::VerificarDigitos(F(l, 220, 12)));
      EXPECT_TRUE(ufs.count(F(l, 218, 2)));
      // The header's payment date field must match the date the generator reports.
      EXPECT_EQ(A::CampoData(l, 292), f.dataPagamento);
    } else if (tipo == 10) {
      tipoEmpresa = N(l, 3, 1);
      const int64_t inscricao = A::CampoNumero(l, 4, 14);
      // Employer type 1 carries a CNPJ, and any other type is checked as a CEI.
      EXPECT_TRUE(tipoEmpresa == 1 ? U::ValidarCNPJ(inscricao) : U::ValidarCEI(inscricao)) << l;
      EXPECT_TRUE(U::NomeValido(A::CampoTexto(l, 54, 40)));
      EXPECT_TRUE(A::VerificarDigitos(F(l, 164, 8)) && A::VerificarDigitos(F(l, 194, 12)));
      EXPECT_TRUE(ufs.count(F(l, 192, 2)));
      // The code is compared numerically, so leading zeros in the field do not matter.
      EXPECT_TRUE(cnaes.count(num(F(l, 206, 7)))) << F(l, 206, 7);
      EXPECT_TRUE(simples.count(F(l, 213, 1)));
      EXPECT_TRUE(fpas.count(F(l, 214, 3)));
      fpasEmpresa = N(l, 214, 3);
      EXPECT_EQ(fpasEmpresa == 868, tipoEmpresa == 2);  // domestic employers only
      if (fpasEmpresa == 868) {
        // For these employers the option field must be "1".
        EXPECT_EQ(F(l, 213, 1), "1");
      }
    } else if (tipo == 40) {
      const std::string pis = F(l, 33, 11);
      // Each PIS may appear only once in the whole file, across all employers.
      EXPECT_TRUE(pisVistos.insert(pis).second) << pis;
      EXPECT_TRUE(U::SoDigitos(pis) && U::SemRepeticao(pis));
      const int64_t dez = U::TextoParaInt64(pis.substr(0, 10));
      // The first ten digits are held to this range, and the eleventh must equal the generator's
      // own check digit.
      EXPECT_TRUE(dez >= 1000000001 && dez <= 2999999999LL) << pis;
      EXPECT_EQ(TGeradorFolha::DigitoPis(pis.substr(0, 10)), pis[10] - '0');

      const int categoria = N(l, 52, 2);
      const std::string mov = A::CampoTexto(l, 163, 2), saque = A::CampoTexto(l, 173, 3);
      EXPECT_TRUE(categorias.count(std::to_string(categoria)));
      // Category 6 appears only under type 2 employers and under all of them. Occupation "005121"
      // follows the same rule below.
      EXPECT_EQ(categoria == 6, tipoEmpresa == 2);
      EXPECT_TRUE(movimentos.count(mov) && saques.count(saque));
      const std::string combinacao = saque + "\t" + mov + "\t" + std::to_string(categoria);
      // Each saque, movement and category triple must be a row of the combination table. Used
      // triples are collected for the coverage check at the end.
      EXPECT_TRUE(combinacoes.count(combinacao)) << combinacao;
      combinacoesUsadas.insert(combinacao);
      EXPECT_TRUE(U::NomeValido(A::CampoTexto(l, 54, 70)));
      EXPECT_TRUE(cbos.count(F(l, 149, 6)));
      EXPECT_EQ(F(l, 149, 6) == "005121", categoria == 6);
      EXPECT_TRUE(graus.count(num(F(l, 137, 2))));
      EXPECT_TRUE(N(l, 136, 1) == 1 || N(l, 136, 1) == 2);
      EXPECT_GT(N(l, 147, 2), 0);
      EXPECT_EQ(F(l, 185, 1), "N");
      const std::string ctps = F(l, 124, 7), serie = F(l, 131, 5);
      if (categoria == 5) {
        // Category 5 carries an all-zero work-book number and series. Other categories need
        // non-zero digits that are not all the same.
        EXPECT_EQ(ctps + serie, "000000000000");
      } else {
        EXPECT_TRUE(U::SoDigitos(ctps) && !U::MesmoCaractere(ctps) && U::TextoParaInteiro(ctps) > 0);
        EXPECT_TRUE(U::SoDigitos(serie) && !U::MesmoCaractere(serie) && U::TextoParaInteiro(serie) > 0);
      }
      const std::string cpf = F(l, 275, 11);
      // A CPF is optional: it is either all zeros or carries valid check digits.
      EXPECT_TRUE(cpf == "00000000000" || CpfValido(cpf)) << cpf;
      const int tomador = N(l, 18, 1);
      // Tomador 0 means no tomador inscription, so the zeros are checked. Otherwise the flag must
      // be 1 and the inscription a valid CNPJ.
      if (tomador == 0)
        EXPECT_TRUE(A::VerificarZeros(F(l, 19, 14), 14));
      else
        EXPECT_TRUE(tomador == 1 && U::ValidarCNPJ(A::CampoNumero(l, 19, 14)));
      const bool semBanco = F(l, 286, 20) == std::string(20, '0');
      // Bank data is either entirely zero or has a positive bank, agency and account.
      EXPECT_TRUE(semBanco || (N(l, 286, 3) > 0 && N(l, 289, 4) > 0 && A::CampoNumero(l, 293, 13) > 0));

      // Dates and their relations.
      const TDataHora admissao = A::CampoData(l, 44), nascimento = A::CampoData(l, 139);
      // These two dates are kept outside the loop because the complements that follow this worker
      // check their competences against them.
      opcao = A::CampoData(l, 155);
      rescisao = A::CampoData(l, 165);
      const TDataHora aviso = A::CampoData(l, 177), dissidio = A::CampoData(l, 186);
      for (TDataHora d : {admissao, nascimento, opcao, rescisao})
        ASSERT_EQ(U::SituacaoData(d), SituacaoDataValor::Valida) << l;
      EXPECT_LT(nascimento, admissao);
      EXPECT_EQ(opcao, admissao);
      EXPECT_GE(admissao, D(5, 10, 1988));
      EXPECT_GE(admissao, D(20, 12, 2000));  // after the start of every category
      // TDataHora counts days, so this requires more than 60 days between admission and
      // rescission.
      EXPECT_GT(rescisao, admissao + 60);    // never in the admission month
      EXPECT_LE(rescisao, limiteRescisao);
      EXPECT_LT(rescisao, f.dataPagamento);
      // These two movement codes need a rescission date from 11/11/2017 on.
      if (mov == "I5" || mov == "I6") {
        EXPECT_GE(rescisao, D(11, 11, 2017));
      }

      const int tipoAviso = N(l, 176, 1);
      const double valorAviso = A::CampoValor(l, 239), saldo = A::CampoValor(l, 306);
      const double anterior = A::CampoValor(l, 209), doMes = A::CampoValor(l, 224);
      const double valorDissidio = A::CampoValor(l, 194);
      if (categoria == 5) {
        EXPECT_EQ(tipoAviso, 3);
      }
      EXPECT_TRUE(tipoAviso >= 1 && tipoAviso <= 3);
      // Notice type 2 carries a notice value and the other types none. Type 1 needs a notice date
      // between admission and rescission, while types 2 and 3 leave it null.
      EXPECT_EQ(tipoAviso == 2, valorAviso > 0);
      if (tipoAviso == 1) {
        EXPECT_TRUE(aviso >= admissao && aviso <= rescisao);
      } else {
        EXPECT_EQ(aviso, DataNula);
      }
      // A dissídio date lies after the rescission and brings a positive value. The three salary
      // fields must then all be zero.
      if (dissidio != DataNula) {
        EXPECT_GT(dissidio, rescisao);
        EXPECT_GT(valorDissidio, 0);
        EXPECT_EQ(anterior + doMes + saldo, 0.0);
      } else {
        EXPECT_EQ(valorDissidio, 0.0);
      }
      // For I3 only the earlier and current-month amounts are paid: there is no saldo, dissídio or
      // paid notice.
      if (mov == "I3") {
        EXPECT_NE(tipoAviso, 2);
        EXPECT_EQ(saldo + valorDissidio + valorAviso, 0.0);
        EXPECT_GT(anterior + doMes, 0.0);
      }
      const std::string pensao = F(l, 254, 1);
      const double percentual = A::CampoDecimal(l, 255, 5) / 100, valorPensao = A::CampoValor(l, 260);
      EXPECT_TRUE(pensao == "N" || pensao == "P" || pensao == "V");
      // Pension "P" needs a percentage and no value, "V" a value and no percentage, and "N"
      // neither.
      EXPECT_EQ(percentual > 0, pensao == "P");
      EXPECT_EQ(valorPensao > 0, pensao == "V");
      EXPECT_LE(percentual, 100.0);

      // Workers with I3 or a dissídio may not have complements. Clearing the map makes the
      // duplicate-competence check apply to one worker at a time.
      semComplemento = mov == "I3" || dissidio != DataNula;
      competencias.clear();
    } else if (tipo >= 43 && tipo <= 45) {
      EXPECT_FALSE(semComplemento) << l;
      bool vazio = false;
      // Each complement holds 14 pairs of 21 characters each: a yyyymm competence then its value.
      // Pair i = 1 starts at 75, with its value at 81. After the first empty "000000" pair, every
      // later pair must also be empty.
      for (int i = 0; i < 14; ++i) {
        const std::string competencia = F(l, 54 + 21 * i, 6);
        const double valor = A::CampoValor(l, 60 + 21 * i);
        if (competencia == "000000") {
          EXPECT_EQ(valor, 0.0);
          vazio = true;
          continue;
        }
        EXPECT_FALSE(vazio) << "par depois de um vazio";
        EXPECT_GT(valor, 0.0);
        // A competence may repeat across complement types 43, 44 and 45, but not within one type
        // of the same worker.
        EXPECT_TRUE(competencias[tipo].insert(competencia).second) << competencia;
        // "202301" becomes D(1, 1, 2023). That day must fall between the first day of the option
        // month and the rescission.
        const TDataHora primeiro =
            D(1, U::TextoParaInteiro(competencia.substr(4)), U::TextoParaInteiro(competencia.substr(0, 4)));
        EXPECT_GE(primeiro, datas::InicioDoMes(opcao));
        EXPECT_LE(primeiro, rescisao);
      }
    }
  }
  // A file this size goes through every allowed combination of the categories used.
  EXPECT_GE(combinacoesUsadas.size(), 25u);
}

// Generation depends only on the options: an equal seed gives identical lines, and a different
// seed gives different ones.
TEST(GeradorFolha, SameSeedGivesTheSameFileAndAnotherSeedAnother) {
  const auto a = TGeradorFolha::Gerar(Opcoes(4, 30, 11));
  const auto b = TGeradorFolha::Gerar(Opcoes(4, 30, 11));
  const auto c = TGeradorFolha::Gerar(Opcoes(4, 30, 12));
  EXPECT_EQ(a.linhas, b.linhas);
  EXPECT_NE(a.linhas, c.linhas);
}

TEST(GeradorFolha, DefaultPaymentDateIsAWorkingDayFromThe22nd) {
  struct Caso {
    int ano, mes;
    TDataHora esperada;
  };
  const Caso casos[] = {
      {2024, 5, D(22, 5, 2024)},                               // Wednesday
      {2025, 3, D(24, 3, 2025)},                               // 22 and 23 fall on the weekend
      {2024, 12, D(23, 12, 2024)}, {2011, 4, D(25, 4, 2011)},  // 22/04/2011 was Good Friday
      {2000, 6, D(23, 6, 2000)},                               // 22/06/2000 was Corpus Christi
  };
  // Each fixed case walks forward from the 22nd past weekends and holidays.
  for (const auto& c : casos)
    EXPECT_EQ(TGeradorFolha::DataPagamentoPadrao(c.ano, c.mes), c.esperada) << c.ano << "-" << c.mes;

  // Over fifteen years, every result stays in its own month between the 22nd and the 28th, and
  // weekday values 1 and 7 never occur.
  for (int ano = 2018; ano <= 2032; ++ano)
    for (int mes = 1; mes <= 12; ++mes) {
      const TDataHora d = TGeradorFolha::DataPagamentoPadrao(ano, mes);
      const TDataCivil c = datas::DecodificarData(d);
      // Inside the 21st-to-20th and the 10th-to-9th windows of the edition month.
      EXPECT_TRUE(c.ano == ano && c.mes == mes && c.dia >= 22 && c.dia <= 28);
      EXPECT_NE(datas::DiaDaSemana(d), 1);
      EXPECT_NE(datas::DiaDaSemana(d), 7);
    }

  auto o = Opcoes(1, 3);
  // An explicit payment date overrides the default. Its fraction of a day (half a day here) is
  // dropped in the result.
  o.dataPagamento = D(15, 4, 2024) + 0.5;
  EXPECT_EQ(TGeradorFolha::Gerar(o).dataPagamento, D(15, 4, 2024));
}

TEST(GeradorFolha, RescissionDatesStayBeforeAnEarlyPaymentDate) {
  // An early edition, June 2018, gives an early payment date, and every rescission date still lies
  // before it.
  auto o = Opcoes(2, 60);
  o.anoEdital = 2018;
  o.mesEdital = 6;
  const auto f = TGeradorFolha::Gerar(o);
  for (const auto& l : f.linhas)
    if (A::TipoRegistro(l, -1) == 40) {
      EXPECT_LT(A::CampoData(l, 165), f.dataPagamento);
    }
}

TEST(GeradorFolha, CheckDigits) {
  // Fixed examples of the generator's check digits. The CPF pair "35" matches the worked example
  // in CpfValido.
  EXPECT_EQ(TGeradorFolha::DigitoPis("1234567891"), 9);
  EXPECT_EQ(TGeradorFolha::DigitoPis("1000000001"), 6);
  EXPECT_EQ(TGeradorFolha::DigitosCpf("111444777"), "35");
  EXPECT_EQ(TGeradorFolha::DigitosCpf("529982247"), "25");
}

TEST(GeradorFolha, ImpossibleOptionsAreRefused) {
  // These cases are zero employers, fewer workers than employers, month 13, an edition year before
  // 2018, and an order fault with no two workers under one employer.
  auto semEmpresa = Opcoes(0, 5);
  auto poucos = Opcoes(3, 2);
  auto mes = Opcoes(1, 1);
  mes.mesEdital = 13;
  auto cedo = Opcoes(1, 1);
  cedo.anoEdital = 2017;
  auto ordem = Opcoes(3, 3);  // one worker each: nothing to swap
  ordem.falhas = {FalhaFolha::ForaDeOrdem};
  for (const auto* o : {&semEmpresa, &poucos, &mes, &cedo, &ordem})
    EXPECT_THROW(TGeradorFolha::Gerar(*o), std::invalid_argument);
}

// ================================================================== faults

TEST(GeradorFolha, EachFaultIsPlantedWhereItIsReported) {
  // A fault-free file built from the same options and seed. The missing-trailer case compares its
  // length with this one.
  const auto valida = TGeradorFolha::Gerar(Opcoes(4, 24, 3));
  for (FalhaFolha falha : TGeradorFolha::TodasFalhas()) {
    const std::string nome = TGeradorFolha::NomeFalha(falha);
    // Names and values map back to each other for every fault.
    EXPECT_EQ(TGeradorFolha::FalhaPorNome(nome), falha);
    auto o = Opcoes(4, 24, 3);
    o.falhas = {falha};
    const TFolhaGerada f = TGeradorFolha::Gerar(o);
    // Each single fault is reported once. Its line is 1-based, and 0 means no line, so l falls
    // back to the first line and anterior is the line above l.
    ASSERT_EQ(f.falhas.size(), 1u) << nome;
    EXPECT_EQ(f.falhas[0].falha, falha);
    const int n = f.falhas[0].linha;
    const std::string& l = f.linhas.at(static_cast<size_t>(n > 0 ? n - 1 : 0));
    const std::string& anterior = f.linhas.at(static_cast<size_t>(n > 1 ? n - 2 : 0));

    switch (falha) {
      case FalhaFolha::CnpjInvalido:
        EXPECT_EQ(A::TipoRegistro(l), 10);
        EXPECT_FALSE(U::ValidarCNPJ(A::CampoNumero(l, 4, 14)));
        // Index n is the line after the reported one, which must belong to the same inscription.
        EXPECT_EQ(F(f.linhas[static_cast<size_t>(n)], 4, 14), F(l, 4, 14));  // its workers follow it
        break;
      case FalhaFolha::PisInvalido:
        // The PIS base is positions 33 to 42, and index 42 holds its check digit, which here must
        // not match.
        EXPECT_NE(TGeradorFolha::DigitoPis(F(l, 33, 10)), l[42] - '0');
        break;
      case FalhaFolha::ForaDeOrdem:
        EXPECT_EQ(A::TipoRegistro(l), 40);
        EXPECT_EQ(F(anterior, 4, 14), F(l, 4, 14));  // same employer
        // The out-of-order worker has a smaller PIS than the worker on the line above, under the
        // same employer.
        EXPECT_LT(F(l, 33, 11), F(anterior, 33, 11));
        break;
      case FalhaFolha::SemAsterisco:
        EXPECT_EQ(l.size(), 360u);
        EXPECT_NE(l[359], '*');
        break;
      case FalhaFolha::TrabalhadorDuplicado: {
        EXPECT_EQ(A::TipoRegistro(l), 40);
        int i = n - 2;
        while (i > 0 && A::TipoRegistro(f.linhas[static_cast<size_t>(i)]) != 40) --i;
        EXPECT_EQ(l, f.linhas[static_cast<size_t>(i)]);  // the worker above it, complements aside
        break;
      }
      case FalhaFolha::EmpresaDuplicada: {
        EXPECT_EQ(A::TipoRegistro(l), 10);
        EXPECT_EQ(A::TipoRegistro(f.linhas[static_cast<size_t>(n)]), 40);
        int outras = 0;
        // Exactly one earlier line equals the duplicated employer, and a worker follows the copy.
        for (int i = 0; i < n - 1; ++i) outras += f.linhas[static_cast<size_t>(i)] == l;
        EXPECT_EQ(outras, 1);
        break;
      }
      case FalhaFolha::TipoRegistroInvalido:
        EXPECT_EQ(F(l, 1, 2), "50");
        break;
      case FalhaFolha::DataInvalida:
        EXPECT_FALSE(A::VerificarData(F(l, 44, 8)));
        break;
      case FalhaFolha::SemTrailer:
        EXPECT_EQ(n, 0);
        EXPECT_NE(A::TipoRegistro(f.linhas.back()), 90);
        // With the same seed, dropping the trailer leaves exactly one line fewer than in the
        // fault-free file.
        EXPECT_EQ(f.linhas.size() + 1, valida.linhas.size());
        break;
      case FalhaFolha::LinhaCurta:
        EXPECT_EQ(l.size(), 300u);
        break;
      case FalhaFolha::PagamentoForaDoEdital:
        EXPECT_EQ(n, 1);
        // The header date is the default payment date of February 2025, one month before the March
        // edition.
        EXPECT_EQ(A::CampoData(l, 292), TGeradorFolha::DataPagamentoPadrao(2025, 2));
        break;
      case FalhaFolha::NomeAcentuado:
        EXPECT_EQ(A::CampoTexto(l, 54, 70), "JOSÉ DA SILVA");
        // The raw bytes of the name field contain 0xC9, so the accented letter is written as one
        // byte in the file.
        EXPECT_NE(A::Trecho(l, 54, 70).find('\xC9'), std::string_view::npos);
        break;
    }
    // Every other line is as sound as in a file without faults.
    for (size_t i = 0; i < f.linhas.size(); ++i)
      if (static_cast<int>(i) + 1 != n) {
        EXPECT_EQ(f.linhas[i].size(), 360u) << nome << " " << i;
        EXPECT_EQ(f.linhas[i].back(), '*') << nome << " " << i;
      }
  }
}

TEST(GeradorFolha, AllFaultsTogetherAreEachReported) {
  // All faults requested together must each be reported. No two faults that name a line may share
  // one.
  auto o = Opcoes(12, 60, 9);
  o.falhas = TGeradorFolha::TodasFalhas();
  const TFolhaGerada f = TGeradorFolha::Gerar(o);
  std::set<FalhaFolha> vistas;
  std::set<int> linhas;
  for (const auto& p : f.falhas) {
    vistas.insert(p.falha);
    if (p.linha > 0) {  // one fault per line
      EXPECT_TRUE(linhas.insert(p.linha).second) << p.linha;
    }
  }
  EXPECT_EQ(vistas.size(), TGeradorFolha::TodasFalhas().size());
  // An unknown name gives an empty result instead of a fault.
  EXPECT_FALSE(TGeradorFolha::FalhaPorNome("nao-existe"));
}

// ============================================================ written files

TEST(GeradorFolha, WrittenFileReadsBackThroughTheFileBase) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual());
  TIbxUtils semBanco;
  // The same sample file is written once with CRLF and once with LF endings.
  for (const bool crlf : {true, false}) {
    const TFolhaGerada f = TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2025, 3));
    const fs::path arquivo = pasta / (crlf ? "crlf.re" : "lf.re");
    ASSERT_TRUE(f.Gravar(arquivo, crlf));
    // Each line is 360 characters plus 2 bytes for CRLF or 1 for LF: 100 lines take 36200 or 36100
    // bytes.
    EXPECT_EQ(fs::file_size(arquivo), f.linhas.size() * (crlf ? 362 : 361));
    TArquivo a(semBanco);
    a.NomeArquivo = arquivo;
    ASSERT_TRUE(a.AbrirLeitura());
    // Reading back through TArquivo must return the generated lines unchanged, whichever ending
    // was used.
    EXPECT_EQ(a.Linhas(), f.linhas);
  }
  ASSERT_TRUE(TGeradorFolha::GravarAmostra(pasta / "TUVO.re", 2025, 3));
  TArquivo amostra(semBanco);
  amostra.NomeArquivo = pasta / "TUVO.re";
  ASSERT_TRUE(amostra.AbrirLeitura());
  // The sample written to disk passes the structure pass, and its options produce at least one
  // type 43 complement.
  EXPECT_EQ(ProblemasEstrutura(amostra.Linhas()), std::vector<std::string>{});
  EXPECT_GT(Contar(TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2025, 3)), 43), 0);
  // Writing into a folder that does not exist reports failure.
  EXPECT_FALSE(TGeradorFolha::GravarAmostra(pasta / "nao-existe" / "TUVO.re", 2025, 3));
}
