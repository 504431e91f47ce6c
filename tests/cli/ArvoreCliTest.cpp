// The tree commands of tuvo-cli run as a separate process over a program folder:
// tree, movement open, mark, unmark, withdraw and simulate (with the closing
// inconsistencies they leave), with their outputs and exit statuses (0 done, 2 refused or flagged, 1 error).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/tree/CenarioArvore.h"
#include "persistence/IbxUtils.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

using TSaida = TSaidaCli;

// Each test builds its own program folder holding a TCenarioSimulacao and runs the command line
// against it as a separate process. Contar and Executar then read or change that folder's database
// file directly, between runs.
class ArvoreCli : public ::testing::Test {
 protected:
  // Builds the program folder: the scenario written through a test database
  // (whose folder already has the program's layout) and an empty MELQ.ini.
  template <class Preparar>
  void Pasta(Preparar preparar) {
    // Named after the current test, so tests never share a database folder.
    TBancoTeste db(NomeTesteAtual());
    std::ofstream(db.Pasta() / "MELQ.ini").flush();
    // preparar writes the rows before the path is kept. Rodar, Contar and Executar all use pasta,
    // so every test calls Pasta first.
    preparar(db);
    pasta = db.Pasta();
  }

  // `ambiente`: variables set for the run ("NAME=value ...").
  TSaida Rodar(const std::string& argumentos, const std::string& ambiente = {}) {
    return RodarCliSeparado(pasta, argumentos, ambiente);
  }

  int Contar(const std::string& tabelaEFiltro) {
    TIbxUtils s;
    // The same database file the command line opens, under BD in the program folder.
    s.CaminhoBanco = (pasta / "BD" / "TUVO.FDB").string();
    s.Conectar();
    // tabelaEFiltro is pasted after FROM, so callers pass a table name alone or a table followed
    // by a WHERE clause, e.g. counting links in a given IC_ESTADO_MOVIMENTO.
    const int n = s.AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabelaEFiltro)->Campo("N").AsInteger();
    s.Encerrar();
    return n;
  }
  void Executar(const std::string& sql) { TBancoTeste::ExecutarNoArquivo(pasta / "BD" / "TUVO.FDB", {sql}); }

  // Builds the --link argument TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA, with the admission date
  // formatted as ddmmyyyy. For ANA this gives 1,98765432000198,20000000013,1,01022010, the key the
  // tree prints.
  static std::string Vinculo(const TChaveVinculo& c) {
    return std::to_string(c.TipoInscricao) + "," + std::to_string(c.Inscricao) + "," + std::to_string(c.Pis) + "," +
           std::to_string(c.Categoria) + "," + datas::Formatar("ddmmyyyy", c.DataAdmissao());
  }

  fs::path pasta;
  // The scenario's rows and keys, used both to insert the data and to build arguments and WHERE
  // conditions.
  const TCenarioSimulacao cenario;
};

TEST_F(ArvoreCli, TreeShowsEveryNodeWithKeyAndState) {
  Pasta([&](TBancoTeste& db) {
    cenario.Inserir(db);
    // CARLA is set to state 2 and BRUNO to 0, so the tree shows fechado and não participante for
    // them. ANA keeps the scenario's participante.
    Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 2", cenario.carla);
    Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 0", cenario.bruno);
  });
  const TSaida r = Rodar("tree");
  ASSERT_EQ(r.status, 0) << r.erros;
  // The responsible is at the root, employers are indented two spaces and links four, each with
  // its key in brackets and its state. GAMA, whose one link is closed, shows fechada.
  EXPECT_EQ(r.saida,
            "ESCRITORIO RESPONSAVEL [1,11222333000181] responsável\n"
            "  Beta Comercio [1,98765432000198] participante\n"
            "    ANA LIMA [1,98765432000198,20000000013,1,01022010] participante\n"
            "    BRUNO COSTA [1,98765432000198,17000000013,1,01032012] não participante\n"
            "  GAMA SERVICOS [1,44556677000186] fechada\n"
            "    CARLA DIAS [1,44556677000186,10111111118,7,01042014] fechado\n");
}

// With an employer but no responsible there is no tree. The run exits 2 and the message goes to
// the error stream.
TEST_F(ArvoreCli, TreeWithoutAResponsibleHasNothingToShow) {
  Pasta([&](TBancoTeste& db) { InserirEmpresa(db, 1, CnpjB, "E", "BETA"); });
  const TSaida r = Rodar("tree");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.erros.find("Não existe responsável cadastrado."), std::string::npos) << r.erros;
}

TEST_F(ArvoreCli, MovementOpenChecksTheDate) {
  Pasta([&](TBancoTeste& db) {
    InserirResponsavel(db);
    // Two index rows share the edital date. Their payment dates bound the allowed window,
    // 15/02/2024 to 20/02/2024, as the FE0201 message below spells out.
    db.Executar(
        "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES ('2024-02-01', "
        "'2024-02-15')");
    db.Executar(
        "INSERT INTO ZQMTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES ('2024-02-01', "
        "'2024-02-20')");
  });
  // Three refusals, each exiting 2. 17/02 lies inside the window yet gets FE0397. 20/03 falls
  // outside and gets FE0201. 31/02 is no date at all and gets FE0063.
  TSaida r = Rodar("movement open 17022024");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.erros.find("FE0397"), std::string::npos) << r.erros;
  // The DD/MM/YYYY form is read as well as DDMMYYYY.
  r = Rodar("movement open 20/03/2024");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.erros.find("FE0201 - Data de recolhimento fora do período permitido: 15/02/2024 à 20/02/2024"),
            std::string::npos)
      << r.erros;
  r = Rodar("movement open 31022024");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.erros.find("FE0063"), std::string::npos) << r.erros;
  // None of the refused dates wrote an opening row.
  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);

  // 15/02/2024, the first day of the window, is accepted and stored as DT_PAGAMENTO 2024-02-15.
  r = Rodar("movement open 15/02/2024");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida, "Movimento aberto: data de recolhimento 15/02/2024\n");
  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2024-02-15'"), 1);
  // A missing or unknown movement subcommand is an argument error, exiting 1, not a refusal.
  EXPECT_EQ(Rodar("movement").status, 1);
  EXPECT_EQ(Rodar("movement close 15022024").status, 1);
}

TEST_F(ArvoreCli, MarkAndUnmarkALinkAndAnEmployer) {
  Pasta([&](TBancoTeste& db) {
    cenario.Inserir(db);
    // Every link starts in state 0, so each mark shows as a rise in the count of state 1.
    db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
  });
  TSaida r = Rodar("mark --link " + Vinculo(cenario.ana));
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 1);
  // Leading zeros are optional.
  r = Rodar("mark --employer 1,0098765432000198");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 2);
  r = Rodar("unmark --link " + Vinculo(cenario.ana));
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 1);
  // --all adds CARLA at GAMA, making all three.
  r = Rodar("mark --all");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 3);
  // Unmarking Beta clears both of its links and leaves only CARLA.
  r = Rodar("unmark --employer 1,98765432000198");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 1);
  r = Rodar("unmark --all");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);
}

// The command line's side of the participation flow: refusals exit with 2, the
// FE0224 offer is answered by --yes (the listing on the output) or --no.
TEST_F(ArvoreCli, MarkRefusalsAndTheOfferOfTheListing) {
  // CARLA is closed and so cannot be marked. BRUNO's movement date of 01/03/2024 makes him fail
  // check 0520 when marked.
  Pasta([&](TBancoTeste& db) {
    cenario.Inserir(db);
    db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
    Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "IC_ESTADO_MOVIMENTO = 2", cenario.carla);
    Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "DT_MOVIMENTACAO_VINCULO = '2024-03-01'", cenario.bruno);
  });
  // Marking a closed link is refused with exit 2 and the message on the error stream.
  TSaida r = Rodar("mark --link " + Vinculo(cenario.carla));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.erros.find("O item selecionado não pode ser modificado."), std::string::npos) << r.erros;

  // BRUNO fails 0520: "no" to FE0224 shows FE0400.
  r = Rodar("mark --employer 1,98765432000198 --no");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.saida.find("FE0400"), std::string::npos) << r.saida;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 1);  // ANA
  // BRUNO's failure is stored as an inconsistency of kind 3. The TSV row carries code 520, Beta's
  // inscription and BRUNO's PIS.
  r = Rodar("inconsistencies --kind 3 --tsv");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida, "520\t\t0\t\t98765432000198\t17000000013\n");

  // "yes" lists them.
  r = Rodar("--yes mark --all");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.saida.find("0520 - Data de movimentação posterior a 29/02/2024"), std::string::npos) << r.saida;
}

TEST_F(ArvoreCli, InvalidArguments) {
  Pasta([&](TBancoTeste& db) { cenario.Inserir(db); });
  // Each of these is an argument error exiting 1: no target, two targets, a three-field link, an
  // extra word, --employer with no value, unmark with a two-field link, and withdraw with no
  // target.
  for (const char* args : {"mark", "mark --all --employer 1,98765432000198", "mark --link 1,98765432000198,123",
                           "mark --all extra", "simulate --employer", "unmark --link 1,98765432000198", "withdraw"})
    EXPECT_EQ(Rodar(args).status, 1) << args;
  // A well-formed link that the tree does not have is refused, and so is a key
  // of the right form that no link can have (not found).
  for (const char* args :
       {"mark --link 1,98765432000198,20000000013,2,01022010", "mark --link 3,98765432000198,20000000013,1,01022010",
        "mark --link 1,98765432000198,20000000013,1,31022010", "mark --employer x,1"})
    EXPECT_EQ(Rodar(args).status, 2) << args;
}

TEST_F(ArvoreCli, WithdrawAsksForConfirmationAndReturnsTheLinks) {
  Pasta([&](TBancoTeste& db) {
    cenario.Inserir(db);
    // All three links are closed, and ANA gets a rescission deposit so the test can see that
    // withdrawing clears it.
    db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2");
    Atualizar(db, "ZQMTBG06_INFORMACAO_RESCISAO", "VR_DEPOSITO_RESCISAO = 80", cenario.ana);
  });
  // With neither --yes nor --no the question is answered no: exit 2, and all three links stay
  // closed.
  TSaida r = Rodar("withdraw --employer 1,98765432000198");
  EXPECT_EQ(r.status, 2);  // the default answer is no
  EXPECT_NE(r.saida.find("Confirma a retirada da participação de movimento?"), std::string::npos) << r.saida;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 3);

  // Confirmed, Beta's two links leave state 2, no rescission row keeps a deposit, and CARLA stays
  // closed.
  r = Rodar("withdraw --employer 1,98765432000198 --yes");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 1);  // CARLA
  EXPECT_EQ(Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 0);
  // Nothing closed left there.
  EXPECT_EQ(Rodar("withdraw --employer 1,98765432000198 --yes").status, 2);
  // --all withdraws CARLA too, leaving no closed link.
  EXPECT_EQ(Rodar("withdraw --all --yes").status, 0);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 0);
}

// Ctrl+C during marking everything or simulating ends with 130 and keeps
// nothing of the run.
TEST_F(ArvoreCli, AnInterruptedMarkingOrSimulationExits130AndKeepsNothing) {
  Pasta([&](TBancoTeste& db) {
    cenario.Inserir(db);
    db.Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0");
    // BRUNO is given a late movement date so the marking below flags him.
    Atualizar(db, "ZQMTBG04_VINCULO_EMPREGATICIO", "DT_MOVIMENTACAO_VINCULO = '2024-03-01'", cenario.bruno);
  });
  // The variable makes the run stop at the named point while marks are being validated. It exits
  // 130, nothing is marked, no inconsistency row is kept, and nothing is printed, not even the
  // listing --yes asked for.
  TSaida r = Rodar("mark --all --yes", "TUVO_TESTE_INTERROMPER_EM=marcacao-validando");
  EXPECT_EQ(r.status, 130) << r.erros;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);
  EXPECT_EQ(Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO"), 0);
  EXPECT_EQ(r.saida, "");

  // Without the interruption, ANA and CARLA are marked and BRUNO is refused, so two links are in
  // state 1.
  ASSERT_EQ(Rodar("mark --all --no").status, 2);  // BRUNO fails
  ASSERT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 2);
  // ANA now has a late date too, so a finished simulation would flag her. The interrupted one must
  // leave her marked.
  Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-03-01' WHERE " +
           cenario.ana.Condicao());
  r = Rodar("simulate --json", "TUVO_TESTE_INTERROMPER_EM=simulacao-calculando");
  EXPECT_EQ(r.status, 130) << r.erros;
  EXPECT_EQ(r.saida, "");
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 2);  // ANA not taken out
}

TEST_F(ArvoreCli, SimulateJson) {
  Pasta([&](TBancoTeste& db) { cenario.Inserir(db); });
  // Employers are listed by inscription, and workers by inscription then PIS. Beta's 1825.60 is
  // BRUNO's 512.00 plus ANA's 1313.60, and the grand total of 2253.60 adds GAMA's 428.00.
  TSaida r = Rodar("simulate --json");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida,
            "{\"employers\": [{\"type\": 1, \"inscription\": \"44556677000186\", \"name\": \"GAMA SERVICOS\", "
            "\"total\": 428.00}, {\"type\": 1, \"inscription\": \"98765432000198\", \"name\": \"BETA COMERCIO\", "
            "\"total\": 1825.60}], \"workers\": [{\"type\": 1, \"inscription\": \"44556677000186\", \"pis\": "
            "\"10111111118\", \"category\": 7, \"admission\": \"01/04/2014\", \"name\": \"CARLA DIAS\", \"total\": "
            "428.00}, {\"type\": 1, \"inscription\": \"98765432000198\", \"pis\": \"17000000013\", \"category\": 1, "
            "\"admission\": \"01/03/2012\", \"name\": \"BRUNO COSTA\", \"total\": 512.00}, {\"type\": 1, "
            "\"inscription\": \"98765432000198\", \"pis\": \"20000000013\", \"category\": 1, \"admission\": "
            "\"01/02/2010\", \"name\": \"ANA LIMA\", \"total\": 1313.60}], \"total\": 2253.60}\n");

  // Restricted to ANA's link, the total is her 1313.60 alone.
  r = Rodar("simulate --link " + Vinculo(cenario.ana) + " --json");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_NE(r.saida.find("\"total\": 1313.60}"), std::string::npos) << r.saida;

  // The plain form shows each employer with a masked inscription, its name, the payment date
  // 15/02/2024 and its total with a decimal comma. Its workers follow, indented, with masked PIS,
  // name and admission date, and a Total line ends the output.
  r = Rodar("simulate --employer 1,44556677000186");
  ASSERT_EQ(r.status, 0) << r.erros;
  EXPECT_EQ(r.saida,
            "44.556.677/0001-86  GAMA SERVICOS  15/02/2024  428,00\n"
            "    101.11111.11-8  CARLA DIAS  01/04/2014  428,00\n"
            "Total: 428,00\n");

  // A flagged run: the link leaves the movement, the messages go to the error
  // stream and the object still comes out.
  Executar("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-03-01' WHERE NU_PIS = " +
           std::to_string(PisC));
  // CARLA's late date flags the run, which exits 2 with FE0368 on the error stream. The JSON still
  // comes out, now starting with Beta since GAMA has nothing left, and two links remain in state
  // 1.
  r = Rodar("simulate --json");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.saida.find("{\"employers\": [{\"type\": 1, \"inscription\": \"98765432000198\""), 0u) << r.saida;
  EXPECT_NE(r.erros.find("FE0368"), std::string::npos) << r.erros;
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 2);
  // Asked for GAMA alone, nothing is left to simulate. The object comes out with empty arrays and
  // a total of 0.00.
  r = Rodar("simulate --employer 1,44556677000186 --json");
  EXPECT_EQ(r.status, 2);  // FE0108
  EXPECT_EQ(r.saida, "{\"employers\": [], \"workers\": [], \"total\": 0.00}\n");
}

}  // namespace
