// The consultation commands of tuvo-cli run as a separate process over the
// guide and generated-file scenario: guides list / workers / delete and files
// list / delete, their TSV lines, the code each prints and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/flows/CenarioGuias.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;
using C = TCenarioGuias;

namespace {

class ConsultaCli : public ::testing::Test {
 protected:
  // The guide and generated-file scenario in a database folder named after the running test, with
  // an empty MELQ.ini created beside it.
  ConsultaCli() {
    TBancoTeste db(NomeTesteAtual());
    TCenarioGuias().Inserir(db);
    std::ofstream(db.Pasta() / "MELQ.ini").flush();
    pasta = db.Pasta();
  }
  TSaidaCli Rodar(const std::string& argumentos) { return RodarCliSeparado(pasta, argumentos); }
  int Contar(const std::string& tabelaEFiltro) { return ContarNoBanco(pasta / "BD" / "TUVO.FDB", tabelaEFiltro); }
  // Trims trailing newlines and keeps the text after the last one left. Empty or all-newline input
  // returns "".
  static std::string UltimaLinha(const std::string& texto) {
    const std::string t = texto.substr(0, texto.find_last_not_of('\n') + 1);
    return t.substr(t.find_last_of('\n') == std::string::npos ? 0 : t.find_last_of('\n') + 1);
  }

  fs::path pasta;
};

TEST_F(ConsultaCli, GuidesListByMode) {
  // Fields are bar code, inscription type, inscription, company name, date, value and a S/N flag.
  const std::string processada =
      std::string(C::GuiaProcessada) + "\t1\t98765432000198\tBETA COMERCIO\t15/03/2024\t1234.56\tS\n";
  const std::string aberta = std::string(C::GuiaAberta) + "\t1\t98765432000198\tBETA COMERCIO\t15/03/2024\t300.10\tN\n";
  TSaidaCli r = Rodar("guides list");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida, processada + aberta);
  r = Rodar("guides list --mode processed");
  EXPECT_EQ(r.saida, processada);
  // Filtering by a file without protocol finds no guide: status 2 and nothing on standard output.
  r = Rodar("guides list --mode payable --file " + std::string(C::ArqSemProtocolo));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(Rodar("guides list --mode unknown").status, 1);
}

// The inscription in 14 digits, zero-filled, as every other list writes it: a
// CEI guide's 12 digits and a CNPJ with leading zeros alike.
TEST_F(ConsultaCli, GuidesListWritesTheInscriptionInFourteenDigits) {
  // The open guide becomes a CEI (type 2) with 12 digits and the processed one a CNPJ with leading
  // zeros. The expected lines show both padded to 14 digits.
  TBancoTeste::ExecutarNoArquivo(
      pasta / "BD" / "TUVO.FDB",
      {"UPDATE ZQMTBG08_GUIA_TOTALIZADORA SET NU_TIPO_INSCRICAO_GUIA = 2, NU_INSCRICAO_GUIA = 123456789010 WHERE "
       "CO_BARRAS = '" +
           std::string(C::GuiaAberta) + "'",
       "UPDATE ZQMTBG08_GUIA_TOTALIZADORA SET NU_INSCRICAO_GUIA = 191000000191 WHERE CO_BARRAS = '" +
           std::string(C::GuiaProcessada) + "'"});
  const TSaidaCli r = Rodar("guides list");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida, std::string(C::GuiaProcessada) + "\t1\t00191000000191\tBETA COMERCIO\t15/03/2024\t1234.56\tS\n" +
                         C::GuiaAberta + "\t2\t00123456789010\tBETA COMERCIO\t15/03/2024\t300.10\tN\n");
}

TEST_F(ConsultaCli, GuidesWorkers) {
  const TSaidaCli r = Rodar(std::string("guides workers ") + C::GuiaAberta);
  ASSERT_EQ(r.status, 0) << r.erros;
  // Each worker line is PIS, name, admission date, category and value.
  EXPECT_EQ(r.saida, "20000000013\tANA LIMA\t01/02/2010\t1\t100.05\n17000000013\tBRUNO COSTA\t01/03/2012\t1\t200.05\n");
  EXPECT_EQ(Rodar("guides workers 123").status, 2);
  // The typed line as printed on the guide, in groups with blanks and dots.
  std::string grupos = C::GuiaAberta;
  // Inserting from the right keeps the smaller positions valid. With p = 36, 24 and 12, p % 24 is
  // 12, 0 and 12, giving a blank, a dot and a blank between groups of 12 digits.
  for (size_t p = 36; p > 0; p -= 12) grupos.insert(p, p % 24 ? " " : ".");
  EXPECT_EQ(Rodar("guides workers '" + grupos + "'").saida, r.saida) << grupos;
  const TSaidaCli letra = Rodar("guides workers '" + grupos + "X'");
  EXPECT_EQ(letra.status, 2);
  EXPECT_NE(letra.erros.find("não é um número"), std::string::npos) << letra.erros;
}

TEST_F(ConsultaCli, GuidesDeleteAsksAndResetsTheLinks) {
  // Not answered yes: the question is shown, then a line of its own says that
  // nothing was deleted; a success prints the success code, not the question's.
  TSaidaCli r = Rodar(std::string("guides delete ") + C::GuiaAberta);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.saida.find("ZU0430 - "), std::string::npos) << r.saida;
  EXPECT_EQ(r.erros, "Nada foi excluído: a pergunta ZU0430 não foi respondida com --yes.\n");
  EXPECT_EQ(Contar("ZQMTBG08_GUIA_TOTALIZADORA"), 3);

  // One unknown bar code among those typed refuses the whole request. The count of 2 after the
  // next delete shows the open guide survived it.
  r = Rodar(std::string("guides delete ") + C::GuiaAberta + " 999 --yes");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(UltimaLinha(r.saida), "ZU0092");

  r = Rodar(std::string("guides delete ") + C::GuiaAberta + " --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "ZU0068");
  EXPECT_EQ(Contar("ZQMTBG08_GUIA_TOTALIZADORA"), 2);
  // After its guide is deleted, PisB's link is back in movement state 2.
  EXPECT_EQ(
      Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = " + std::to_string(PisB) + " AND IC_ESTADO_MOVIMENTO = 2"),
      1);
}

TEST_F(ConsultaCli, FilesListAndDelete) {
  TSaidaCli r = Rodar("files list");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida.substr(0, r.saida.find('\n') + 1),
            std::string("3\t") + C::ArqReconhecido +
                "\tArquivo Rescisório\t01/03/2024 10:30:15\t/arquivos/GuiaTUVO.ZUT\t" + C::Protocolo + "\tS\tS\n");
  // Five newline-ended lines in the whole listing.
  EXPECT_EQ(std::count(r.saida.begin(), r.saida.end(), '\n'), 5);

  EXPECT_EQ(Rodar(std::string("files delete ") + C::ArqReenvio).status, 2);
  r = Rodar(std::string("files delete ") + C::ArqReenvio + " --yes");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "AE0068");
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO"), 5);
  // The deleted file's employer send records are gone along with it.
  EXPECT_EQ(Contar(std::string("ZQMTBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '") + C::ArqReenvio + "'"), 0);
  EXPECT_EQ(Rodar("files delete 123 --yes").status, 2);
}

TEST_F(ConsultaCli, FilesSaveRecordsTheNewName) {
  const fs::path destino = pasta / "Copia.ZUT";
  const TSaidaCli r = Rodar(std::string("files save ") + C::ArqReconhecido + " --out '" + destino.string() + "'");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_EQ(UltimaLinha(r.saida), "AE0485");
  EXPECT_TRUE(fs::exists(destino));
  // The stored file name becomes the destination path it was saved to.
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE NM_ARQUIVO = '" + destino.string() + "'"), 1);
  // A file without protocol cannot be saved, so the command is refused.
  EXPECT_EQ(Rodar(std::string("files save ") + C::ArqSemProtocolo + " --out '" + destino.string() + "'").status, 2);
  // Over an existing file only with --yes; never through a link, --yes or not.
  const std::string antes = LerArquivo(destino);
  // The destination now exists and --yes is absent, so the save is refused and the file's contents
  // stay as they were.
  EXPECT_EQ(Rodar(std::string("files save ") + C::ArqReconhecido + " --out '" + destino.string() + "'").status, 2);
  EXPECT_EQ(LerArquivo(destino), antes);
  const fs::path link = pasta / "Link.ZUT", alvo = pasta / "Alvo.ZUT";
  std::ofstream(alvo) << "intocado";
  fs::create_symlink(alvo, link);
  // A symbolic link as destination is refused even with --yes. The link stays a link, its target
  // keeps its text, and no file record takes the link's name.
  EXPECT_EQ(Rodar(std::string("files save ") + C::ArqReconhecido + " --out '" + link.string() + "' --yes").status, 2);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(LerArquivo(alvo), "intocado");
  EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE NM_ARQUIVO = '" + link.string() + "'"), 0);
  // No temporary file is left in the folder after the refused and completed saves.
  EXPECT_TRUE(Temporarios(pasta).empty());
}

}  // namespace
