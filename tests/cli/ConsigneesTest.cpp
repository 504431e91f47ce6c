// tuvo-cli consignees update, run as a program against a loopback HTTP server:
// the counts and 0078 on success; a refused line or a body beyond 8 MiB exits
// 2 and a server that cannot be reached 1, each with its message and detail.
#include <gtest/gtest.h>

#include <fstream>

#include "app/PastaPrograma.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/ServidorHttp.h"

// The servers' responses name only what each case changes.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fs = std::filesystem;
using namespace tuvo;

namespace {

teste::TSaidaComando Cli(const fs::path& pasta, const std::string& argumentos, bool comErros = false) {
  return teste::RodarCliNaPasta(pasta, argumentos, comErros);
}

TEST(CliConsignees, UpdateCountsRefusalsAndUnreachableServers) {
  const fs::path pasta = teste::PastaTeste(teste::NomeTesteAtual()) / "programa";
  ASSERT_EQ(Cli(pasta, "init").codigo, 0);
  const auto configurar = [&](const std::string& servidor) {
    std::ofstream(pasta / "confServer.txt", std::ios::binary) << servidor << "\r\ninstituicoes.txt\r\n";
  };

  teste::TServidorHttp bom(200, "00001Banco Um\r\n99999Banco Novo\r\n");
  configurar(bom.Endereco());
  const auto r = Cli(pasta, "consignees update");
  EXPECT_EQ(r.codigo, 0) << r.saida;
  EXPECT_EQ(r.saida.substr(0, 24), "incluidas\t1\nalteradas\t1\n") << r.saida;
  EXPECT_NE(r.saida.find("Dados gravados com sucesso."), std::string::npos) << r.saida;

  teste::TServidorHttp ruim(200, "00002Outro\r\n     sem codigo\r\n");
  configurar(ruim.Endereco());
  const auto recusa = Cli(pasta, "consignees update", true);
  EXPECT_EQ(recusa.codigo, 2);
  EXPECT_NE(recusa.saida.find("Detalhe: linha 2: sem código"), std::string::npos) << recusa.saida;
  EXPECT_EQ(teste::ContarNoBanco(TPastaPrograma::ArquivoBanco(pasta),
                                 "ZQMTBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = '00002'"),
            0);

  // Beyond 8 MiB, without a stated length: refused (2), nothing stored or kept.
  teste::TServidorHttp grande(
      teste::TRespostaHttp{.corpo = "88888Grande\r\n" + std::string(size_t{8} << 20, ' '), .semTamanho = true});
  configurar(grande.Endereco());
  const auto excesso = Cli(pasta, "consignees update", true);
  EXPECT_EQ(excesso.codigo, 2);
  EXPECT_NE(excesso.saida.find("Detalhe: o arquivo passa do limite de 8 MiB"), std::string::npos) << excesso.saida;
  EXPECT_EQ(teste::ContarNoBanco(TPastaPrograma::ArquivoBanco(pasta),
                                 "ZQMTBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = '88888'"),
            0);

  std::string fechado;
  {
    teste::TServidorHttp temporario(200, "");
    fechado = temporario.Endereco();
  }
  configurar(fechado);
  EXPECT_EQ(Cli(pasta, "consignees update").codigo, 1);
}

}  // namespace
