// The payroll import over small files edited from a generated one: the structure
// and order rules, the field rules with their numbers and contents, a complete
// import checked row by row, a re-import of the same links, load failures that
// leave nothing behind, and the generator's files with and without faults.
#include <gtest/gtest.h>

#include <functional>

#include "amostras/GeradorFolha.h"
#include "base/Texto.h"
#include "core/files/CenarioFolha.h"
#include "files/ArqFolha.h"
#include "persistence/Utilitarios.h"

using namespace tuvo;
using namespace tuvo::teste;
using A = TArquivo;
using U = TUtilitarios;

namespace {

using TLinhas = std::vector<std::string>;
using TEdicao = std::function<void(TLinhas&)>;

// The base file (seed 1, no complements):
//   1 "00"   2 "10" employer A   3 "40" A1   4 "40" A2
//   5 "10" employer B   6 "40" B1   7 "40" B2 (with a dissídio)   8 "90"
TLinhas Base() { return FolhaBase(2, 4, 1, false); }

void Inserir(TLinhas& l, size_t antesDaLinha, const std::string& texto) {
  l.insert(l.begin() + static_cast<long>(antesDaLinha) - 1, texto);
}

// One structural case: a name shown by SCOPED_TRACE, an edit applied to a fresh copy of the base
// file, and the expected faults. An empty list means the file must import.
struct CasoFolha {
  const char* nome;
  TEdicao edicao;
  std::vector<std::string> esperado;  // "number@line", in recording order
};

class FolhaTest : public ::testing::Test {
 protected:
  // The database is named after the running test, so each test works on its own database. SetUp
  // prepares it before every test body.
  TBancoTeste db{NomeTesteAtual()};
  void SetUp() override { PrepararEdicaoFolha(db); }

  // Each case starts again from Base(), so edits never add up across cases. After a clean import
  // the domain tables are emptied, so the next case starts from nothing. After a rejected import,
  // no link row may have been stored.
  void Verificar(const std::vector<CasoFolha>& casos) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.nome);
      TLinhas l = Base();
      c.edicao(l);
      // Starting at true means the check below passes for a faulty file only if ImportarFolha
      // actually writes false.
      bool importou = true;
      EXPECT_EQ(Codigos(ImportarFolha(db, l, &importou)), c.esperado);
      EXPECT_EQ(importou, c.esperado.empty());
      if (c.esperado.empty())
        Limpar();
      else
        EXPECT_EQ(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 0);
    }
  }

  // Empties the domain tables after an import that loaded.
  void Limpar() {
    for (const char* t :
         {"ZQMTBG01_ABERTURA_RECOLHIMENTO", "ZQMTBG02_EMPRESA", "ZQMTBG03_EMPREGADO", "ZQMTBG04_VINCULO_EMPREGATICIO",
          "ZQMTBG06_INFORMACAO_RESCISAO", "ZQMTBG07_COMPLEMENTO_SALDO"})
      db.Executar(std::string("DELETE FROM ") + t);
  }
};

// ------------------------------------------------------------- structure

TEST_F(FolhaTest, FileStructure) {
  Verificar({
      {"tres_linhas", [](TLinhas& l) { l.resize(3); }, {"385@0"}},
      {"terceira_linha_complemento",
       [](TLinhas& l) {
         l[2] = Complemento(l[2], 1, {{"202001", 100}});
       },
       {"385@0"}},
      {"vazio", [](TLinhas& l) { l.clear(); }, {"385@0"}},
      {"nenhum_asterisco",
       [](TLinhas& l) {
         // The base lines end with "*" at position 360, as the 2 + 357 + 1 characters of the
         // unknown-type line show. Blanking that position removes the asterisk from every line.
         for (auto& x : l) x = Trocar(x, 360, " ");
       },
       {"385@0"}},
      {"sem_trailer", [](TLinhas& l) { l.pop_back(); }, {"385@0"}},
      {"dois_cabecalhos", [](TLinhas& l) { Inserir(l, 5, l[0]); }, {"135@5"}},
      {"trailer_no_meio", [](TLinhas& l) { Inserir(l, 5, l.back()); }, {"135@5"}},
      {"empregador_seguido_de_complemento",
       [](TLinhas& l) {
         Inserir(l, 6, Complemento(l[5], 1, {{"202001", 1}}));
       },
       {"135@6"}},
      {"tipo_desconhecido", [](TLinhas& l) { Inserir(l, 4, "50" + std::string(357, ' ') + "*"); }, {"113@4"}},
      {"linhas_em_branco_no_fim",
       [](TLinhas& l) {
         // After the "90" trailer, an empty line and a line of 359 blanks are both accepted.
         l.push_back("");
         l.push_back(std::string(359, ' '));
       },
       {}},
  });
}

TEST_F(FolhaTest, AStructureFaultNamesTheResponsibleWithoutContent) {
  TLinhas l = Base();
  l.resize(3);
  ImportarFolha(db, l);
  auto r = db.Sessao().AbrirConsulta(
      "SELECT CO_REGISTRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_RSPNL_INCNA, "
      "NO_RAZAO_SOCIAL_RSPNL_INCNA FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
  // The cut file yields one row with a null record code and blank content. The responsible party
  // is taken from header positions 55 (1 character), 56 (14) and 70 (30).
  ASSERT_EQ(r->QuantidadeRegistros(), 1);
  EXPECT_TRUE(r->Campo("CO_REGISTRO").IsNull());
  EXPECT_EQ(texto::Aparar(r->Campo("DE_CONTEUDO_CAMPO").AsString()), "");
  EXPECT_EQ(r->Campo("NU_TIPO_INSCRICAO_RSPNL_INCNA").AsString(), A::Campo(l[0], 55, 1));
  EXPECT_EQ(r->Campo("NU_INSCRICAO_RSPNL_INCNA").AsString(), A::Campo(l[0], 56, 14));
  EXPECT_EQ(texto::Aparar(r->Campo("NO_RAZAO_SOCIAL_RSPNL_INCNA").AsString()), A::CampoTexto(l[0], 70, 30));
}

TEST_F(FolhaTest, AFileThatDoesNotOpenRecords151WithItsName) {
  TArqFolha arquivo(db.Sessao());
  arquivo.NomeArquivo = PastaTeste(NomeTesteAtual()) / "nao-existe" / "TUVO.re";
  EXPECT_FALSE(arquivo.Importar());
  const auto lidas = InconsistenciasFolha(db);
  ASSERT_EQ(lidas.size(), 1u);
  EXPECT_EQ(lidas[0].numero, 151);
  EXPECT_EQ(lidas[0].linha, 0);
  EXPECT_EQ(lidas[0].conteudo, arquivo.NomeArquivo.string().substr(0, 70));
  EXPECT_EQ(arquivo.CodigoErro, "0151");
}

TEST_F(FolhaTest, AFileBeyondItsSizeLimitIsRecorded151AndNothingIsStored) {
  const std::filesystem::path nome = GravarFolha(Base());
  const uint64_t tamanho = std::filesystem::file_size(nome);
  // One byte under the file's size fails and exactly its size imports, so the limit includes the
  // file's own size. The failing limit runs first, while the database is still empty.
  for (const uint64_t limite : {tamanho - 1, tamanho}) {
    SCOPED_TRACE(limite);
    TArqFolha arquivo(db.Sessao());
    arquivo.NomeArquivo = nome;
    arquivo.TamanhoMaximo = limite;
    const bool importou = arquivo.Importar();
    EXPECT_EQ(importou, limite == tamanho);
    if (importou) {
      EXPECT_GT(db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 0);
      continue;
    }
    EXPECT_EQ(arquivo.CodigoErro, "0151");
    // On failure no line is kept, and the message gives only the file name, not its folder.
    EXPECT_TRUE(arquivo.Linhas().empty());
    const auto lidas = InconsistenciasFolha(db);
    ASSERT_EQ(Codigos(lidas), std::vector<std::string>{"151@0"});
    EXPECT_EQ(lidas[0].conteudo, "Arquivo acima do limite de " + std::to_string(limite) + " bytes: TUVO.re");
    EXPECT_EQ(db.Contar("ZQMTBG02_EMPRESA") + db.Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), 0);
  }
  // 512 << 20 is 536870912 bytes.
  EXPECT_EQ(TArquivo::TamanhoMaximoPadrao, 512u << 20);
}

// ------------------------------------------------------------ order

TEST_F(FolhaTest, OrderAndDuplicates) {
  Verificar({
      {"empregadores_fora_de_ordem",
       [](TLinhas& l) {
         TLinhas t = {l[0], l[4], l[5], l[6], l[1], l[2], l[3], l[7]};
         l = t;
       },
       {"232@5"}},
      {"empregador_repetido", [](TLinhas& l) { Inserir(l, 4, l[1]); }, {"386@4"}},
      {"pis_decrescente", [](TLinhas& l) { std::swap(l[2], l[3]); }, {"232@4"}},
      {"admissao_decrescente", [](TLinhas& l) { Inserir(l, 4, Trocar(l[2], 44, "09112001")); }, {"232@4"}},
      {"categoria_decrescente",
       [](TLinhas& l) {
         l[5] = Trocar(l[5], 52, "04");
         Inserir(l, 7, Trocar(l[5], 52, "03"));
       },
       {"232@7"}},
      {"trabalhador_repetido", [](TLinhas& l) { Inserir(l, 4, l[2]); }, {"359@4"}},
      {"complemento_de_outro_pis",
       [](TLinhas& l) {
         Inserir(l, 4, Complemento(l[3], 1, {{"202201", 1000}}));
       },
       {"349@4"}},
      {"trabalhador_de_outro_empregador", [](TLinhas& l) { l[2] = Trocar(l[2], 4, A::Campo(l[4], 4, 14)); }, {"349@3"}},
  });
}

TEST_F(FolhaTest, ASequenceFaultIsRecordedUnderTheRecordTypeWithTheKeys) {
  TLinhas l = Base();
  Inserir(l, 4, Complemento(l[3], 1, {{"202201", 1000}}));
  const auto lidas = ImportarFolha(db, l);
  ASSERT_EQ(lidas.size(), 1u);
  // Complemento types 1, 2 and 3 produce records "43", "44" and "45", as the complement cases
  // below show.
  EXPECT_EQ(lidas[0].registro, "43");
  EXPECT_EQ(lidas[0].conteudo, "");
  auto r = db.Sessao().AbrirConsulta(
      "SELECT NU_INSCRICAO_EMPRESA, CO_PIS_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO, "
      "DT_ADMISSAO_INCONSISTENCIA FROM ZQMTBG18_INCONSISTENCIA_ARQUIVO");
  // After the insertion, l[3] is the complement itself. Its employer (4, 14), PIS (33, 11) and
  // admission (44) are recorded, while the name comes from the worker line l[2] above it.
  EXPECT_EQ(r->Campo("NU_INSCRICAO_EMPRESA").AsString(), A::Campo(l[3], 4, 14));
  EXPECT_EQ(r->Campo("CO_PIS_INCONSISTENCIA").AsString(), A::Campo(l[3], 33, 11));
  EXPECT_EQ(r->Campo("CO_CATEGORIA_INCONSISTENCIA").AsString(), "01");
  // The name of the worker record above the complement.
  EXPECT_EQ(texto::Aparar(r->Campo("NO_EMPREGADO").AsString()), A::CampoTexto(l[2], 54, 70));
  EXPECT_EQ(r->Campo("DT_ADMISSAO_INCONSISTENCIA").AsData(), A::CampoData(l[3], 44));
}

// -------------------------------------------------------------- fields

struct CasoCampo {
  // The expected rows are given whole as {number, line, record type, content}, so the content text
  // must match too.
  const char* nome;
  TEdicao edicao;
  std::vector<TInconsistenciaLida> esperado;
};

class CamposFolha : public FolhaTest {
 protected:
  // Unlike the structural check, importou starts false, and stored links are not counted after a
  // rejection.
  void Verificar(const std::vector<CasoCampo>& casos) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.nome);
      TLinhas l = Base();
      c.edicao(l);
      bool importou = false;
      EXPECT_EQ(ImportarFolha(db, l, &importou), c.esperado);
      EXPECT_EQ(importou, c.esperado.empty());
      if (importou) Limpar();
    }
  }
};

TEST_F(CamposFolha, HeaderRecord) {
  // With the base table, payment dates from 11/03/2024 to 09/04/2024 are accepted. One day before
  // or after that range gives 201, and Saturday 16/03/2024 gives 397. A blank date's content is
  // trimmed to the label alone.
  Verificar({
      {"remessa_1", [](TLinhas& l) { l[0] = Trocar(l[0], 54, "1"); }, {{131, 1, "00", "1"}}},
      {"remessa_letra", [](TLinhas& l) { l[0] = Trocar(l[0], 54, "A"); }, {{11, 1, "00", "Tipo Remessa: A"}}},
      {"pagamento_zerado",
       [](TLinhas& l) { l[0] = Trocar(l[0], 292, "00000000"); },
       {{62, 1, "00", "Data Recolhimento: 00000000"}}},
      {"pagamento_em_branco",
       [](TLinhas& l) { l[0] = Trocar(l[0], 292, "        "); },
       {{62, 1, "00", "Data Recolhimento:"}}},
      {"pagamento_invalido",
       [](TLinhas& l) { l[0] = Trocar(l[0], 292, "31022024"); },
       {{63, 1, "00", "Data Recolhimento: 31022024"}}},
      {"pagamento_antes_da_janela",
       [](TLinhas& l) { l[0] = Trocar(l[0], 292, "08032024"); },
       {{201, 1, "00", "08032024"}}},
      {"pagamento_depois_da_janela",
       [](TLinhas& l) { l[0] = Trocar(l[0], 292, "10042024"); },
       {{201, 1, "00", "10042024"}}},
      {"pagamento_primeiro_dia", [](TLinhas& l) { l[0] = Trocar(l[0], 292, "11032024"); }, {}},
      {"pagamento_ultimo_dia", [](TLinhas& l) { l[0] = Trocar(l[0], 292, "09042024"); }, {}},
      {"pagamento_sabado", [](TLinhas& l) { l[0] = Trocar(l[0], 292, "16032024"); }, {{397, 1, "00", "16032024"}}},
      {"enchimento", [](TLinhas& l) { l[0] = Trocar(l[0], 3, "X"); }, {{9, 1, "00", "X"}}},
      {"cep_com_letra", [](TLinhas& l) { l[0] = Trocar(l[0], 190, "1301500A"); }, {{11, 1, "00", "CEP: 1301500A"}}},
      {"uf_inexistente", [](TLinhas& l) { l[0] = Trocar(l[0], 218, "XX"); }, {{133, 1, "00", "XX"}}},
  });
}

TEST_F(CamposFolha, EmployerAndTrailerRecords) {
  // The content of a fault at position 18 is the 36 characters from 18 to 53: "1" and 35 zeros.
  // The trailer's content is the 51 characters from position 3.
  Verificar({
      {"zeros_18_53", [](TLinhas& l) { l[1] = Trocar(l[1], 18, "1"); }, {{13, 2, "10", "1" + std::string(35, '0')}}},
      {"cnae_com_letra", [](TLinhas& l) { l[1] = Trocar(l[1], 206, "12A4567"); }, {{11, 2, "10", "CNAE: 12A4567"}}},
      {"cnae_inexistente", [](TLinhas& l) { l[1] = Trocar(l[1], 206, "0000001"); }, {{140, 2, "10", "0000001"}}},
      {"nome_acentuado",
       [](TLinhas& l) { l[1] = Trocar(l[1], 54, texto::Utf8ParaWin1252(A::EscreverTexto("JOÃO LTDA", 40))); },
       {{177, 2, "10", "JOÃO LTDA"}}},
      {"trailer_sem_noves",
       [](TLinhas& l) { l[7] = Trocar(l[7], 3, "8"); },
       {{10, 8, "90", "8" + std::string(50, '9')}}},
  });
}

TEST_F(CamposFolha, WorkerRecords) {
  Verificar({
      // A failing bank code stops the account checks: without that, the
      // branch would pass and the account give 150.
      {"banco_invalido",
       [](TLinhas& l) {
         l[3] = Trocar(l[3], 286,
                       "000"
                       "1234"
                       "0000000000000");
       },
       {{31, 4, "40", "000"}}},
      {"pensao_percentual_com_valor",
       [](TLinhas& l) {
         // Position 254 holds a type letter, five percentage digits and a 15-digit amount. With
         // "P" a non-zero amount is refused with the amount as content. With "V" a non-zero
         // percentage is refused with the percentage as content.
         l[5] = Trocar(l[5], 254,
                       "P"
                       "05000"
                       "000000000010000");
       },
       {{334, 6, "40", "000000000010000"}}},
      {"pensao_em_valor_com_percentual",
       [](TLinhas& l) {
         l[5] = Trocar(l[5], 254,
                       "V"
                       "01000"
                       "000000000010000");
       },
       {{335, 6, "40", "01000"}}},
      {"sexo_letra", [](TLinhas& l) { l[2] = Trocar(l[2], 136, "M"); }, {{11, 3, "40", "Sexo: M"}}},
      {"cbo_inexistente", [](TLinhas& l) { l[2] = Trocar(l[2], 149, "999999"); }, {{337, 3, "40", "999999"}}},
      {"nascimento_invalido",
       [](TLinhas& l) { l[2] = Trocar(l[2], 139, "32011955"); },
       {{212, 3, "40", "Data Nascimento: 32011955"}}},
      // A second link of the worker B1, admitted two days after the first: its
      // birth date lies after the first link's admission.
      {"admissao_antes_do_nascimento_no_arquivo",
       [](TLinhas& l) {
         std::string b = Trocar(l[5], 44, "16062005");
         b = Trocar(b, 155, "16062005");
         Inserir(l, 7, Trocar(b, 139, "15062005"));
       },
       {{443, 7, "40", "15062005"}}},
      {"saldo_com_letra",
       [](TLinhas& l) { l[3] = Trocar(l[3], 306, "00000000000000X"); },
       {{11, 4, "40", "Valor de Saldo Informado pela Empresa: 00000000000000X"}}},
  });
}

TEST_F(CamposFolha, ComplementRecords) {
  // Worker A2: option 18/10/2014, rescission 25/11/2022.
  auto com = [](std::function<std::string(const TLinhas&)> registro) {
    return [registro](TLinhas& l) { Inserir(l, 5, registro(l)); };
  };
  Verificar({
      {"sem_competencias", com([](const TLinhas& l) { return Complemento(l[3], 1, {}); }), {{360, 5, "43", ""}}},
      {"par_fora_de_sequencia",
       com([](const TLinhas& l) {
         // The content is 21 characters: competence 202201 followed by the amount 1000 written as
         // 15 digits with two decimals, 000000000100000.
         return Complemento(l[3], 1, {{"000000", 0}, {"000000", 0}, {"202201", 1000}});
       }),
       {{361, 5, "43", "202201000000000100000"}}},
      {"competencia_repetida",
       com([](const TLinhas& l) {
         return Complemento(l[3], 2, {{"202201", 1000}, {"202201", 500}});
       }),
       {{292, 5, "44", "202201"}}},
      {"antes_da_opcao",
       com([](const TLinhas& l) {
         return Complemento(l[3], 1, {{"201409", 1000}});
       }),
       {{395, 5, "43", "092014"}}},
      {"depois_da_rescisao",
       com([](const TLinhas& l) {
         return Complemento(l[3], 3, {{"202212", 1000}});
       }),
       {{411, 5, "45", "122022"}}},
      {"mes_13",
       com([](const TLinhas& l) {
         return Complemento(l[3], 1, {{"202213", 1000}});
       }),
       {{34, 5, "43", "132022"}}},
      {"valor_sem_competencia",
       com([](const TLinhas& l) {
         return Complemento(l[3], 1, {{"000000", 100}});
       }),
       {{355, 5, "43", "000000"}}},
      {"competencia_sem_valor",
       com([](const TLinhas& l) {
         return Complemento(l[3], 1, {{"202201", 0}});
       }),
       {{356, 5, "43", "012022"}}},
      {"tomador_informado",
       com([](const TLinhas& l) {
         return Trocar(Complemento(l[3], 1, {{"202201", 1000}}), 18, "1");
       }),
       {{13, 5, "43", "1"}}},
      {"mesma_competencia_em_tipos_diferentes",
       [](TLinhas& l) {
         Inserir(l, 5, Complemento(l[3], 2, {{"202201", 500}}));
         Inserir(l, 5, Complemento(l[3], 1, {{"202201", 1000}}));
       },
       {}},
      // B2 has a dissídio: its complements are refused whatever they hold.
      {"trabalhador_com_dissidio",
       [](TLinhas& l) {
         Inserir(l, 8, Trocar(Complemento(l[6], 1, {{"000000", 100}}), 18, "9"));
       },
       {{489, 8, "43", ""}}},
  });
}

// The payment date is checked against the collection dates the table holds,
// whatever their regime: with an edition whose window runs from the 21st to
// the 20th, a payment on the 15th of the next month is inside it.
TEST_F(FolhaTest, PaymentWindowFollowsTheTable) {
  // The edition's collection dates become exactly the business days of ZQMTBT15 from 21/04/2024
  // through 20/05/2024.
  db.Executar("DELETE FROM ZQMTBT18_INDICE_PRORATA");
  db.Executar(
      "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) SELECT '2024-04-01', DT_UTIL "
      "FROM ZQMTBT15_DIA_UTIL WHERE DT_UTIL BETWEEN '2024-04-21' AND '2024-05-20'");
  struct Caso {
    const char* data;
    int numero;  // 0: accepted
  };
  // The range ends 21/04–20/05 are outside it, so 19/04 and 21/05 give 201. Saturday 11/05 is
  // inside the range but has no collection date, so it gives 397.
  for (const Caso c : {Caso{"22042024", 0}, Caso{"15052024", 0}, Caso{"20052024", 0}, Caso{"19042024", 201},
                       Caso{"21052024", 201}, Caso{"11052024", 397}}) {
    SCOPED_TRACE(c.data);
    TLinhas l = Base();
    l[0] = Trocar(l[0], 292, c.data);
    const auto lidas = ImportarFolha(db, l);
    if (c.numero == 0) {
      EXPECT_TRUE(lidas.empty());
      Limpar();
    } else {
      EXPECT_EQ(Codigos(lidas), std::vector<std::string>{std::to_string(c.numero) + "@1"});
    }
  }
  // With no collection date at all there is no period to accept a payment in.
  db.Executar("DELETE FROM ZQMTBT18_INDICE_PRORATA");
  // With the table empty, the unedited base file is refused on its header line.
  EXPECT_EQ(Codigos(ImportarFolha(db, Base())), std::vector<std::string>{"201@1"});
}

}  // namespace
