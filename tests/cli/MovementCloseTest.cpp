// tuvo-cli movement close and files save, run as programs over a program folder
// holding the sample payroll of March 2024 imported, the movement open on its
// payment date and every link marked: a process killed anywhere in the closing
// leaves nothing of it or all of it; the JSON object of a closing; the refusals
// and failures (exit 2, nothing generated); a stored file saved again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "amostras/GeradorFolha.h"
#include "base/Texto.h"
#include "envelope/LeitorEnvelope.h"
#include "files/ArqRescisorio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

struct TSaida {
  int status = -1;
  std::string saida;
  std::string erros;
};

// The closing's tables, none of which holds a row before the first closing.
const char* const kTabelasFechamento[] = {"ZQMTBG08_GUIA_TOTALIZADORA", "ZQMTBG09_GUIA_INDIVIDUAL",
                                          "ZQMTBG13_ARQUIVO",           "ZQMTBG14_OCORRENCIA_GUIA",
                                          "ZQMTBG15_ENVIO_EMPRESA",     "ZQMTBG16_ENVIO_EMPREGADO"};

class MovementClose : public ::testing::Test {
 protected:
  void SetUp() override {
    const TFolhaGerada folha = TGeradorFolha::Gerar(TGeradorFolha::OpcoesAmostra(2024, 3));
    vinculos = folha.trabalhadores;
    empresas = folha.empresas;
    pasta = PastaPrograma(NomeTesteAtual(), std::string());
    const fs::path arquivo = pasta / "folha.re";
    ASSERT_TRUE(folha.Gravar(arquivo));
    for (const std::string& comando :
         {std::string("indexes sample --month 2024-03"), "import-payroll '" + arquivo.string() + "'",
          "movement open " + datas::Formatar("ddmmyyyy", folha.dataPagamento), std::string("mark --all")}) {
      const TSaida r = Rodar(comando);
      ASSERT_EQ(r.status, 0) << comando << "\n" << r.saida << r.erros;
    }
    ASSERT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), vinculos);
    destino = pasta / "saida" / "GuiaTUVO.ZUT";
    fs::create_directories(destino.parent_path());
  }

  // tuvo-cli over the folder; `prefixo` goes before the program ("env X=Y", "cd DIR &&").
  TSaida Rodar(const std::string& argumentos, const std::string& prefixo = {}) {
    const fs::path saida = pasta / "saida.txt", erros = pasta / "erros.txt";
    const std::string cmd = prefixo + " " + TUVO_CLI_PATH + " --dir '" + pasta.string() + "' " + argumentos + " > '" +
                            saida.string() + "' 2> '" + erros.string() + "'";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, LerArquivo(saida), LerArquivo(erros)};
  }
  TSaida Fechar(const std::string& opcoes = "--declare --yes") {
    return Rodar("movement close --out '" + destino.string() + "' " + opcoes);
  }

  fs::path Banco() const { return pasta / "BD" / "TUVO.FDB"; }
  int Contar(const std::string& tabelaEFiltro) { return ContarNoBanco(Banco(), tabelaEFiltro); }
  // The first column of every row, as text.
  std::vector<std::string> Consultar(const std::string& sql) {
    TIbxUtils s;
    s.CaminhoBanco = Banco().string();
    s.Conectar();
    std::vector<std::string> valores;
    auto r = s.AbrirConsulta(sql);
    for (r->Primeiro(); !r->Fim(); r->Proximo()) valores.push_back(r->Campo(size_t{0}).AsString());
    s.Encerrar();
    return valores;
  }
  std::string Identificador() {
    const auto ids = Consultar("SELECT NU_IDENTIFICADOR_ARQUIVO FROM ZQMTBG13_ARQUIVO");
    return ids.size() == 1 ? ids.front() : std::string();
  }
  // The stored lines of a generated file, as the file carries them.
  std::string LinhasGuardadas(const std::string& identificador) {
    std::string texto;
    for (const auto& l : Consultar("SELECT DE_LINHA_ARQUIVO FROM ZQMTBG14_OCORRENCIA_GUIA WHERE "
                                   "NU_IDENTIFICADOR_ARQUIVO = '" +
                                   identificador + "' ORDER BY NU_LINHA"))
      texto += texto::Utf8ParaWin1252(l) + "\r\n";
    return texto;
  }
  // "GuiaTUVO.ZU" of an envelope that `envelope show` finds whole.
  std::string ConteudoGuia(const fs::path& envelope) {
    const TSaida r = Rodar("envelope show '" + envelope.string() + "' --json");
    EXPECT_EQ(r.status, 0) << r.saida << r.erros;
    const TLeitorEnvelope leitor = TLeitorEnvelope::LerArquivo(envelope);
    const std::string* guia = leitor.Conteudo("GuiaTUVO.ZU");
    return guia ? *guia : std::string();
  }

  // Nothing of a closing: every link still marked, the opening kept, no row of
  // the closing's tables, no parcel stored, no file under the chosen name.
  void NadaDoFechamento() {
    EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), vinculos);
    EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
    for (const char* t : kTabelasFechamento) EXPECT_EQ(Contar(t), 0) << t;
    EXPECT_EQ(Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 0);
    EXPECT_FALSE(fs::exists(destino));
  }
  // All of it (the file aside): every link closed, the opening gone, the
  // guides, the register with its employers, workers and lines.
  void TudoDoFechamento() {
    EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), vinculos);
    EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);
    EXPECT_EQ(Contar("ZQMTBG08_GUIA_TOTALIZADORA"), empresas);
    EXPECT_EQ(Contar("ZQMTBG09_GUIA_INDIVIDUAL"), vinculos);
    EXPECT_EQ(Contar("ZQMTBG13_ARQUIVO WHERE NM_ARQUIVO = '" + destino.string() + "'"), 1);
    EXPECT_GT(Contar("ZQMTBG14_OCORRENCIA_GUIA"), 2 * vinculos);
    EXPECT_EQ(Contar("ZQMTBG15_ENVIO_EMPRESA"), empresas);
    EXPECT_EQ(Contar("ZQMTBG16_ENVIO_EMPREGADO"), vinculos);
    EXPECT_EQ(Contar("ZQMTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), vinculos);
  }

  fs::path pasta, destino;
  int vinculos = 0, empresas = 0;
};

// Killed before the commit, nothing of the closing is there and the same
// closing then succeeds; killed after it, all of it is. Killed between the
// commit and the rename, only the temporary envelope exists: the next start of
// the program removes it, and "files save" writes the file again from the
// stored lines.
TEST_F(MovementClose, AProcessKilledAnywhereInTheClosingLeavesNothingOrEverything) {
  enum class Depois { Nada, SemArquivo, Tudo };
  const struct {
    const char* ponto;
    Depois depois;
  } casos[] = {{"fechamento-antes-do-envelope", Depois::Nada},
               {"fechamento-antes-de-confirmar", Depois::Nada},
               {"fechamento-confirmado", Depois::SemArquivo},
               {"fechamento-renomeado", Depois::Tudo}};
  const fs::path preparada = pasta.parent_path() / (pasta.filename().string() + "-preparada");
  fs::remove_all(preparada);
  fs::copy(pasta, preparada, fs::copy_options::recursive);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ponto);
    fs::remove_all(pasta);
    fs::copy(preparada, pasta, fs::copy_options::recursive);

    const TSaida morto = Rodar("movement close --out '" + destino.string() + "' --declare --yes",
                               std::string("env TUVO_TESTE_MATAR_EM=") + c.ponto);
    EXPECT_EQ(morto.status, 128 + SIGKILL);  // killed, not ended (as the shell reports it)
    switch (c.depois) {
      case Depois::Nada: {
        NadaDoFechamento();
        // The database goes on working: the same closing succeeds.
        const TSaida r = Fechar();
        EXPECT_EQ(r.status, 0) << r.saida << r.erros;
        TudoDoFechamento();
        EXPECT_TRUE(fs::exists(destino));
        EXPECT_TRUE(Temporarios(destino.parent_path()).empty());
        break;
      }
      case Depois::SemArquivo: {
        TudoDoFechamento();
        EXPECT_FALSE(fs::exists(destino));
        // The killed process's temporary and its record in the program
        // folder; the next start removes both.
        EXPECT_EQ(Temporarios(destino.parent_path()).size(), 1u);
        EXPECT_FALSE(fs::is_empty(pasta / "Temporarios"));
        EXPECT_EQ(Rodar("tree").status, 0);
        EXPECT_TRUE(Temporarios(destino.parent_path()).empty());
        EXPECT_TRUE(fs::is_empty(pasta / "Temporarios"));
        const TSaida r = Rodar("files save " + Identificador() + " --out '" + destino.string() + "'");
        EXPECT_EQ(r.status, 0) << r.saida << r.erros;
        break;
      }
      case Depois::Tudo:
        TudoDoFechamento();
        EXPECT_TRUE(Temporarios(destino.parent_path()).empty());
        break;
    }
    ASSERT_TRUE(fs::exists(destino));
    const std::string guardadas = LinhasGuardadas(Identificador());
    EXPECT_FALSE(guardadas.empty());
    EXPECT_EQ(ConteudoGuia(destino), guardadas);
  }
}

// Money of the JSON output ("1234.56") in cents.
int64_t Centavos(const std::string& valor) {
  const size_t ponto = valor.find('.');
  return std::stoll(valor.substr(0, ponto)) * 100 + std::stoll(valor.substr(ponto + 1));
}

TEST_F(MovementClose, JsonDescribesTheFileAndItsGuidesInFileOrder) {
  // A relative name: the object gives it absolute.
  const TSaida r = Rodar("movement close --out saida/G.ZUT --declare --yes --json", "cd '" + pasta.string() + "' &&");
  ASSERT_EQ(r.status, 0) << r.saida << r.erros;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.saida, m,
                               std::regex("\\{\"identifier\": \"([0-9]{30})\", \"file\": \"([^\"]*)\", \"employers\": "
                                          "([0-9]+), \"links\": ([0-9]+), \"total\": ([0-9]+\\.[0-9]{2}), "
                                          "\"guides\": \\[(.*)\\], \"inconsistencies\": \\[\\]\\}\n")))
      << r.saida;
  EXPECT_EQ(m[1], Identificador());
  const fs::path arquivo = m[2].str();
  EXPECT_EQ(arquivo, pasta / "saida" / "G.ZUT");
  EXPECT_EQ(std::stoi(m[3]), empresas);
  EXPECT_EQ(std::stoi(m[4]), vinculos);
  const int64_t total = Centavos(m[5]);
  const std::string guias = m[6];

  // The guides: one per "10" of the file, in its order, each with the typed
  // line of the bar code that "10" carries and the total stored on its guide.
  std::vector<std::string> registros10;
  const std::string conteudo = ConteudoGuia(arquivo);
  for (size_t p = 0; p < conteudo.size();) {
    const size_t fim = conteudo.find("\r\n", p);
    if (conteudo.compare(p, 2, "10") == 0) registros10.push_back(conteudo.substr(p, fim - p));
    p = fim == std::string::npos ? conteudo.size() : fim + 2;
  }
  const std::regex guia(
      "\\{\"type\": ([12]), \"inscription\": \"([0-9]{14})\", \"line\": \"([0-9]{48})\", \"total\": "
      "([0-9]+\\.[0-9]{2})\\}(, )?");
  size_t n = 0;
  int64_t soma = 0;
  for (auto it = std::sregex_iterator(guias.begin(), guias.end(), guia); it != std::sregex_iterator(); ++it, ++n) {
    const auto& g = *it;
    ASSERT_LT(n, registros10.size()) << guias;
    const std::string& r10 = registros10[n];
    EXPECT_EQ(g[1], r10.substr(2, 1)) << n;
    EXPECT_EQ(g[2], r10.substr(3, 14)) << n;
    EXPECT_EQ(g[3], TUtilitarios::LinhaDigitavel(r10.substr(216, 44))) << n;
    EXPECT_EQ(Contar("ZQMTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '" + g[3].str() +
                     "' AND VR_TOTAL_RECOLHIDO = " + g[4].str()),
              1)
        << n;
    soma += Centavos(g[4]);
  }
  EXPECT_EQ(n, registros10.size());
  EXPECT_EQ(static_cast<int>(n), empresas);
  EXPECT_EQ(total, soma);
}

// Refused before anything is generated: exit 2 and the code in the object.
TEST_F(MovementClose, RefusalsExitWith2AndGenerateNothing) {
  const struct {
    const char* nome;
    const char* antes;  // a command run first
    const char* opcoes;
    const char* codigo;
  } casos[] = {
      {"not confirmed", nullptr, "--declare", "990404"},
      {"not declared", nullptr, "--yes", "990404"},
      {"nothing marked", "unmark --all", "--declare --yes", "FE0108"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.antes) {
      ASSERT_EQ(Rodar(c.antes).status, 0);
    }
    const TSaida r = Fechar(std::string(c.opcoes) + " --json");
    EXPECT_EQ(r.status, 2) << r.erros;
    EXPECT_EQ(r.saida.rfind(std::string("{\"error\": \"") + c.codigo + "\", ", 0), 0u) << r.saida;
    for (const char* t : kTabelasFechamento) EXPECT_EQ(Contar(t), 0) << t;
    EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
    EXPECT_FALSE(fs::exists(destino));
  }
}

// A closing stopped by the checks or by the generation: exit 2, nothing
// generated, and the closing inconsistencies printed as their listing prints
// them.
TEST_F(MovementClose, AFailurePrintsTheClosingInconsistenciesAsTheirListing) {
  const struct {
    const char* nome;
    std::string preparo;
    const char* mensagem;  // shown before the listing
    const char* registro;  // the start of the listing
    int saidas;            // links taken out of the movement
  } casos[] = {
      {"a link fails the checks again",
       "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-03-15' WHERE NU_PIS = (SELECT "
       "MIN(NU_PIS) FROM ZQMTBG04_VINCULO_EMPREGATICIO)",
       "FE0368", "520\t\t0\t", 1},
      {"a balance below its category's minimum stops the generation",
       "UPDATE ZQMTBT14_ALIQUOTA_CALCULO_DPSTO SET VR_SALDO_RESCISORIO_MINIMO = 999999", "FE0367", "449\t40\t0\t", 0},
  };
  const fs::path preparada = pasta.parent_path() / (pasta.filename().string() + "-preparada");
  fs::remove_all(preparada);
  fs::copy(pasta, preparada, fs::copy_options::recursive);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(pasta);
    fs::copy(preparada, pasta, fs::copy_options::recursive);
    TBancoTeste::ExecutarNoArquivo(Banco(), {c.preparo});
    const TSaida r = Fechar();
    EXPECT_EQ(r.status, 2) << r.saida << r.erros;
    EXPECT_NE(r.saida.find(c.mensagem), std::string::npos) << r.saida;
    const TSaida lista = Rodar("inconsistencies --kind 3 --tsv");
    EXPECT_EQ(lista.status, 0);
    EXPECT_EQ(lista.saida.rfind(c.registro, 0), 0u) << lista.saida;
    ASSERT_GE(r.saida.size(), lista.saida.size());
    EXPECT_EQ(r.saida.substr(r.saida.size() - lista.saida.size()), lista.saida) << r.saida;
    for (const char* t : kTabelasFechamento) EXPECT_EQ(Contar(t), 0) << t;
    EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), vinculos - c.saidas);
    EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
    EXPECT_FALSE(fs::exists(destino));
  }
}

// The seal field of that name ("VNTStamp.bussinessinfo.field.NAME"); empty when absent.
std::string CampoSelo(const std::string& json, const std::string& nome) {
  std::smatch m;
  if (!std::regex_search(json, m,
                         std::regex("\"name\": \"[^\"]*\\." + nome + "\", \"index\": [0-9]+, \"value\": \"([^\"]*)\"")))
    return {};
  return m[1];
}

// A file of one employer saved again: the same lines, and the seal names the
// employer. An identifier no file has is refused.
TEST_F(MovementClose, FilesSaveWritesAStoredFileAgain) {
  const TSaida desconhecido = Rodar("files save 123456789012345678901234567890 --out '" + destino.string() + "'");
  EXPECT_EQ(desconhecido.status, 2);
  EXPECT_FALSE(fs::exists(destino));

  const auto empresa = Consultar(
      "SELECT FIRST 1 NU_TIPO_INSO_EMPRA || ',' || NU_INSCRICAO FROM ZQMTBG04_VINCULO_EMPREGATICIO ORDER BY "
      "NU_INSCRICAO DESC");
  ASSERT_EQ(empresa.size(), 1u);
  const std::string tipo = empresa[0].substr(0, 1), inscricao = empresa[0].substr(2);
  ASSERT_EQ(Rodar("unmark --all").status, 0);
  ASSERT_EQ(Rodar("mark --employer " + empresa[0]).status, 0);
  const TSaida fechamento = Fechar();
  ASSERT_EQ(fechamento.status, 0) << fechamento.saida << fechamento.erros;
  const std::string identificador = Identificador();
  ASSERT_FALSE(identificador.empty());

  const fs::path copia = pasta / "saida" / "Copia.ZUT";
  const TSaida salvo = Rodar("files save " + identificador + " --out '" + copia.string() + "'");
  ASSERT_EQ(salvo.status, 0) << salvo.saida << salvo.erros;
  EXPECT_EQ(ConteudoGuia(copia), ConteudoGuia(destino));
  EXPECT_EQ(ConteudoGuia(copia), LinhasGuardadas(identificador));
  for (const fs::path& arquivo : {destino, copia}) {
    SCOPED_TRACE(arquivo.filename().string());
    const TSaida selo = Rodar("envelope show '" + arquivo.string() + "' --json");
    EXPECT_EQ(selo.status, 0);
    EXPECT_EQ(CampoSelo(selo.saida, "nra"), identificador);
    EXPECT_EQ(CampoSelo(selo.saida, "qtdempresas"), "1");
    EXPECT_EQ(CampoSelo(selo.saida, "tpinscempresa"), tipo);
    EXPECT_EQ(CampoSelo(selo.saida, "inscempresa"), TUtilitarios::CompletarZeros(inscricao, tipo == "2" ? 12 : 14));
  }
}

}  // namespace
