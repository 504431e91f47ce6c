// Keys typed on the command line that no record can have: a file identifier, a
// bar code, a PIS or an inscription of 31 and of 300 characters, given to every
// command that takes one, over the guide and generated-file scenario. Each is
// answered as a key not found (exit 2, never a database error) and nothing is
// changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Texto.h"
#include "core/flows/CenarioGuias.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;
using C = TCenarioGuias;

namespace {

// The tables a command given a key could change.
const char* const kTabelas[] = {
    "ZQMTBG02_EMPRESA",           "ZQMTBG03_EMPREGADO",           "ZQMTBG04_VINCULO_EMPREGATICIO",
    "ZQMTBG08_GUIA_TOTALIZADORA", "ZQMTBG09_GUIA_INDIVIDUAL",     "ZQMTBG13_ARQUIVO",
    "ZQMTBG15_ENVIO_EMPRESA",     "ZQMTBG16_ENVIO_EMPREGADO",     "ZQMTBG19_RESPONSAVEL_HMLGO",
    "ZQMTBG07_COMPLEMENTO_SALDO", "ZQMTBG10_CONTA_EMPREGADO_VELK"};

// Every command that takes a typed key, "{K}" standing for it.
const char* const kComandos[] = {
    "keys delete {K} --yes",
    "keys delete {K} --line 1 --yes",
    "files save {K} --out '{P}/copia.ZUT'",
    "files delete {K} --yes",
    "guides list --file {K}",
    "guides workers {K}",
    "guides delete {K} --yes",
    "search company --cnpj {K}",
    "search company --cei {K}",
    "search worker --pis {K}",
    "report guide --barcode {K} --pdf '{P}/r.pdf'",
    "report guide --file {K} --pdf '{P}/r.pdf'",
    "report receipt --barcode {K} --pdf '{P}/r.pdf'",
    "report receipt --barcode {L} --worker {K},01022010,1 --pdf '{P}/r.pdf'",
    "report sent-file --file {K} --pdf '{P}/r.pdf'",
    "report sent-file --file {F} --inscription {K} --pdf '{P}/r.pdf'",
    "report key-occurrences --file {K} --pdf '{P}/r.pdf'",
    "report workers --employer 1,{K} --order name --pdf '{P}/r.pdf'",
    "report company-balance --employer 1,{K} --pdf '{P}/r.pdf'",
    "report worker-balance --link 1,{K},20000000013,1,01022010 --pdf '{P}/r.pdf'",
    "report balance-occurrences --link 1,98765432000198,{K},1,01022010 --pdf '{P}/r.pdf'",
    "employer update 1,{K} name=OUTRA --yes",
    "employer delete 1,{K} --yes",
    "worker add 1,{K} pis=20000000013 --yes",
    "worker update 1,98765432000198,{K},1,01022010 name=OUTRO --yes",
    "worker delete 1,98765432000198,{K},1,01022010 --yes",
    "complement list 1,98765432000198,{K},1,01022010",
    "complement delete 1,{K},20000000013,1,01022010 --type 1 --competence 03/2010 --yes",
    "balances list --employer 1,{K}",
    "balances delete --employer 1,{K} --yes",
    "balances delete --link 1,98765432000198,{K},1,01022010 --yes",
    "calc --link 1,98765432000198,{K},1,01022010",
    "calc --link 1,98765432000198,{K},1,01022010 --json",
    "simulate --employer 1,{K}",
    "simulate --link 1,98765432000198,{K},1,01022010",
    "mark --employer 1,{K}",
    "unmark --link 1,98765432000198,{K},1,01022010",
    "withdraw --employer 1,{K} --yes",
    "balance-request --employer 1,{K} --out '{P}/s.ZUT'",
    "balance-request --link 1,98765432000198,{K},1,01022010 --out '{P}/s.ZUT'",
    "resend-request --guide 1,{K},15032024,{L} --out '{P}/r.ZUT'",
    "resend-request --guide 1,98765432000198,15032024,{K} --out '{P}/r.ZUT'",
};

// Every test starts from the guide and generated-file scenario in its own folder, with an empty
// MELQ.ini created beside the database.
class ChavesDigitadas : public ::testing::Test {
 protected:
  ChavesDigitadas() {
    TBancoTeste db(NomeTesteAtual());
    TCenarioGuias().Inserir(db);
    std::ofstream(db.Pasta() / "MELQ.ini").flush();
    pasta = db.Pasta();
  }
  // Row counts of kTabelas, in the array's order, so two results compare equal only if no listed
  // table changed size.
  std::vector<int> Contagens() {
    std::vector<int> n;
    for (const char* t : kTabelas) n.push_back(ContarNoBanco(pasta / "BD" / "TUVO.FDB", t));
    return n;
  }

  fs::path pasta;
};

TEST_F(ChavesDigitadas, AKeyNoRecordCanHaveIsNotFoundByEveryCommand) {
  const std::vector<int> antes = Contagens();
  // A 31-character key and a 300-character key are both tried in every command template.
  for (const size_t tamanho : {31u, 300u}) {
    const std::string chave(tamanho, '7');
    for (const char* modelo : kComandos) {
      // {P} is the folder, {L} the open guide's bar code and {F} the recognised file. In templates
      // with two keys, only the {K} part is one no record can match.
      std::string comando = texto::Substituir(modelo, "{K}", chave);
      comando = texto::Substituir(comando, "{P}", pasta.string());
      comando = texto::Substituir(comando, "{L}", C::GuiaAberta);
      comando = texto::Substituir(comando, "{F}", C::ArqReconhecido);
      // The trace names the template with the key's length in place of the key, so a failing case
      // names its command without a 300-character key.
      SCOPED_TRACE(texto::Substituir(modelo, "{K}", std::to_string(tamanho) + " characters"));
      const TSaidaCli r = RodarCliSeparado(pasta, comando);
      EXPECT_EQ(r.status, 2) << r.saida << r.erros;
      // Neither stream may contain the text 0144, in any command and at either length.
      EXPECT_EQ((r.saida + r.erros).find("0144"), std::string::npos) << r.saida << r.erros;
      // Some message is required in one of the two streams, not a silent status.
      EXPECT_FALSE((r.saida + r.erros).empty()) << "no message";
    }
  }
  // Compared once after all commands have run at both lengths, so any single command's change to a
  // listed table fails here.
  EXPECT_EQ(Contagens(), antes);
  // None of the output files the templates name may have been created by any command.
  for (const char* nome : {"copia.ZUT", "r.pdf", "s.ZUT", "r.ZUT"}) EXPECT_FALSE(fs::exists(pasta / nome)) << nome;
}

}  // namespace
