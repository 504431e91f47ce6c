// Two copies of the program at once on one program folder's database (the
// shared file): each test runs tuvo-cli processes side by side and forces the
// interleaving with the program's stop points (TUVO_TESTE_SEGURAR_EM) or with
// rows this process holds in an open transaction. The data that must stay one
// (the open movement, the responsible), marks against a closing, refusals that
// say what happened (FE0521/990521/400521, exit 2, nothing kept, the engine's
// detail in LogErro.log, a retry that succeeds) and jobs on different data
// that do not wait for each other.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "amostras/GeradorFolha.h"
#include "app/PastaPrograma.h"
#include "base/Datas.h"
#include "persistence/IbxUtils.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/ProcessoCli.h"
#include "ui/Progresso.h"

namespace fs = std::filesystem;
using namespace tuvo;
using namespace tuvo::teste;

namespace {

// How long a copy waits for another in these tests before it gives up.
const std::string kEsperaCurtaCopias = "TUVO_TESTE_ESPERA_TRAVA=4";

struct TEmpresaCopias {
  int tipo = 0;
  std::string inscricao;  // 14 digits
  std::string Chave() const { return std::to_string(tipo) + "," + inscricao; }
};

// A generated payroll file of the sample edition of March 2024.
struct TFolhaCopias {
  fs::path arquivo;
  TFolhaGerada gerada;
  std::vector<TEmpresaCopias> Empresas() const {
    std::vector<TEmpresaCopias> r;
    for (const auto& l : gerada.linhas)
      if (l.rfind("10", 0) == 0) r.push_back({l[2] - '0', l.substr(3, 14)});
    return r;
  }
  std::set<std::string> Pis() const {
    std::set<std::string> r;
    for (const auto& l : gerada.linhas)
      if (l.rfind("40", 0) == 0) r.insert(l.substr(32, 11));
    return r;
  }
  // The responsible of the header (type, 14-digit inscription).
  TEmpresaCopias Responsavel() const {
    const std::string& h = gerada.linhas.front();
    return {h[54] - '0', h.substr(55, 14)};
  }
};

class CliCopias : public ::testing::Test {
 public:
  void SetUp() override {
    raiz_ = PastaTeste(NomeTesteAtual());
    pasta_ = raiz_ / "programa";
    ASSERT_EQ(RodarCliNaPasta(pasta_, "init").codigo, 0);
    ASSERT_EQ(RodarCliNaPasta(pasta_, "indexes sample --month 2024-03").codigo, 0);
  }

  // A file of `empresas` employers and `trabalhadores` workers; with a
  // payment date when given; with the header of `cabecalho` when given.
  TFolhaCopias Folha(const std::string& nome, uint64_t semente, const TFolhaCopias* cabecalho = nullptr,
                     std::optional<TDataHora> pagamento = std::nullopt, int empresas = 2, int trabalhadores = 8) {
    TOpcoesFolha o;
    o.empresas = empresas;
    o.trabalhadores = trabalhadores;
    o.anoEdital = 2024;
    o.mesEdital = 3;
    o.semente = semente;
    o.dataPagamento = pagamento;
    TFolhaCopias f;
    f.gerada = TGeradorFolha::Gerar(o);
    if (cabecalho) f.gerada.linhas.front() = cabecalho->gerada.linhas.front();
    f.arquivo = raiz_ / nome;
    EXPECT_TRUE(f.gerada.Gravar(f.arquivo));
    return f;
  }

  // Files that share no employer and no worker.
  static void Disjuntas(const TFolhaCopias& a, const TFolhaCopias& b) {
    for (const auto& e : a.Empresas())
      for (const auto& o : b.Empresas()) ASSERT_NE(e.inscricao, o.inscricao);
    for (const auto& p : a.Pis()) ASSERT_EQ(b.Pis().count(p), 0u) << p;
  }

  TSaidaCli Cli(const std::string& argumentos, const std::string& ambiente = {}) {
    return RodarCliSeparado(pasta_, argumentos, ambiente);
  }

  std::unique_ptr<TProcessoCli> Iniciar(const std::vector<std::string>& argumentos, const std::string& nome,
                                        const std::vector<std::string>& ambiente = {}) {
    auto p = std::make_unique<TProcessoCli>(pasta_, argumentos, nome, ambiente);
    EXPECT_TRUE(p->Iniciado());
    return p;
  }

  fs::path Banco() const { return TPastaPrograma::ArquivoBanco(pasta_); }
  int Contar(const std::string& tabelaEFiltro) const { return ContarNoBanco(Banco(), tabelaEFiltro); }

  // A session of this process on the folder's database: rows held in its open
  // transaction stand for another copy of the program at work.
  std::unique_ptr<TIbxUtils> Sessao() const {
    auto s = std::make_unique<TIbxUtils>();
    s->CaminhoBanco = Banco().string();
    s->Conectar();
    return s;
  }

  std::string Texto(const std::string& sql) const {
    auto s = Sessao();
    auto r = s->AbrirConsulta(sql);
    return r->Vazio() ? std::string() : r->Campo(0).AsString();
  }

  std::string LogErro() const { return LerArquivo(pasta_ / "LogErro.log"); }
  fs::path Raiz() const { return raiz_; }

 protected:
  fs::path raiz_, pasta_;
};

std::string DataCopias(TDataHora d) { return datas::Formatar("dd/mm/yyyy", d); }

TEST_F(CliCopias, TwoImportsAtOnceLeaveOneOpeningAndOneResponsibleWithTheLaterCommitsValues) {
  const TFolhaCopias a = Folha("A.re", 11);
  const TFolhaCopias b = Folha("B.re", 22, nullptr, datas::CodificarData(2024, 3, 25));
  ASSERT_NO_FATAL_FAILURE(Disjuntas(a, b));
  ASSERT_NE(a.gerada.dataPagamento, b.gerada.dataPagamento);
  ASSERT_NE(a.Responsavel().inscricao, b.Responsavel().inscricao);

  // A holds just before its commit, its opening and responsible written.
  const TPontoSeguro ponto(raiz_ / "sinal", "folha-antes-de-gravar");
  auto pa = Iniciar({"import-payroll", a.arquivo.string()}, "a", ponto.Ambiente());
  ASSERT_TRUE(ponto.AguardarChegada(*pa)) << pa->Erros();
  // B reaches the same rows and waits for A, saying so.
  auto pb = Iniciar({"import-payroll", b.arquivo.string()}, "b");
  EXPECT_TRUE(pb->AguardarNosErros(ui::TextoAguardandoOutraCopia)) << pb->Erros();
  EXPECT_TRUE(pb->EmExecucao());
  ponto.Liberar();
  EXPECT_EQ(pa->Aguardar(), 0) << pa->Saida() << pa->Erros();
  EXPECT_EQ(pb->Aguardar(), 0) << pb->Saida() << pb->Erros();

  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"), 1);
  // B committed last: its payment date and its responsible.
  EXPECT_EQ(Texto("SELECT DT_PAGAMENTO FROM ZQMTBG01_ABERTURA_RECOLHIMENTO"), DataCopias(b.gerada.dataPagamento));
  const TEmpresaCopias rb = b.Responsavel(), ra = a.Responsavel();
  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO WHERE NU_INSCRICAO = " + rb.inscricao), 1);
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'A' AND NU_INSCRICAO = " + rb.inscricao), 1);
  // A's responsible is one of its employers and stays one.
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E' AND NU_INSCRICAO = " + ra.inscricao), 1);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO"), static_cast<int>(a.Pis().size() + b.Pis().size()));
}

TEST_F(CliCopias, ImportsOfDifferentEmployersUnderOneResponsibleDoNotWaitForEachOther) {
  // The responsible of the header is none of the files' employers.
  const TFolhaCopias h = Folha("H.re", 33);
  const TFolhaCopias z = Folha("Z.re", 44, &h), x = Folha("X.re", 55, &h), y = Folha("Y.re", 66, &h);
  ASSERT_NO_FATAL_FAILURE(Disjuntas(x, y));
  ASSERT_NO_FATAL_FAILURE(Disjuntas(x, z));
  ASSERT_NO_FATAL_FAILURE(Disjuntas(y, z));
  ASSERT_EQ(Cli("import-payroll '" + z.arquivo.string() + "'").status, 0);

  // X holds before its commit; Y, of other employers, goes through meanwhile.
  const TPontoSeguro ponto(raiz_ / "sinal", "folha-antes-de-gravar");
  auto px = Iniciar({"import-payroll", x.arquivo.string()}, "x", ponto.Ambiente());
  ASSERT_TRUE(ponto.AguardarChegada(*px)) << px->Erros();
  const TSaidaCli ry = Cli("import-payroll '" + y.arquivo.string() + "'", kEsperaCurtaCopias);
  EXPECT_EQ(ry.status, 0) << ry.saida << ry.erros;
  EXPECT_EQ(ry.erros.find(ui::TextoAguardandoOutraCopia), std::string::npos) << ry.erros;
  EXPECT_TRUE(px->EmExecucao());
  ponto.Liberar();
  EXPECT_EQ(px->Aguardar(), 0) << px->Saida() << px->Erros();

  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 1);
  EXPECT_EQ(Contar("ZQMTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"), 1);
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO"),
            static_cast<int>(x.Pis().size() + y.Pis().size() + z.Pis().size()));
}

// A movement open with the first employer of the file marked.
class CliCopiasMovimento : public CliCopias {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CliCopias::SetUp());
    folha_ = Folha("A.re", 11);
    ASSERT_EQ(Cli("import-payroll '" + folha_.arquivo.string() + "'").status, 0);
    ASSERT_EQ(Cli("movement open " + DataCopias(folha_.gerada.dataPagamento)).status, 0);
    empresas_ = folha_.Empresas();
    ASSERT_EQ(empresas_.size(), 2u);
    const TSaidaCli m = Cli("mark --employer " + empresas_[0].Chave() + " --yes");
    ASSERT_EQ(m.status, 0) << m.saida << m.erros;
  }

  int Estado(const TEmpresaCopias& e, int estado) const {
    return Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = " + e.inscricao +
                  " AND IC_ESTADO_MOVIMENTO = " + std::to_string(estado));
  }
  int Vinculos(const TEmpresaCopias& e) const {
    return Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = " + e.inscricao);
  }
  std::vector<std::string> Fechar(const std::string& arquivo) const {
    return {"movement", "close", "--out", (raiz_ / arquivo).string(), "--declare", "--yes"};
  }

  TFolhaCopias folha_;
  std::vector<TEmpresaCopias> empresas_;
};

TEST_F(CliCopiasMovimento, AMarkWaitingForAClosingIsRefusedWithFE0062AfterIt) {
  const TPontoSeguro ponto(raiz_ / "sinal", "fechamento-travado");
  auto fechamento = Iniciar(Fechar("GuiaTUVO.ZUT"), "fechamento", ponto.Ambiente());
  ASSERT_TRUE(ponto.AguardarChegada(*fechamento)) << fechamento->Erros();
  // The mark waits for the closing's lock on the open movement.
  auto marca = Iniciar({"mark", "--employer", empresas_[1].Chave(), "--yes"}, "marca");
  EXPECT_TRUE(marca->AguardarNosErros(ui::TextoAguardandoOutraCopia)) << marca->Erros();
  ponto.Liberar();
  EXPECT_EQ(fechamento->Aguardar(), 0) << fechamento->Saida() << fechamento->Erros();
  EXPECT_EQ(marca->Aguardar(), 2) << marca->Saida() << marca->Erros();
  EXPECT_NE(marca->Erros().find("FE0062"), std::string::npos) << marca->Erros();

  // No link is left marked without a movement.
  EXPECT_EQ(Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);
  EXPECT_EQ(Contar("ZQMTBG01_ABERTURA_RECOLHIMENTO"), 0);
  EXPECT_EQ(Estado(empresas_[0], 2), Vinculos(empresas_[0]));
  EXPECT_EQ(Estado(empresas_[1], 0), Vinculos(empresas_[1]));
}

TEST_F(CliCopiasMovimento, AMarkCommittedBeforeAClosingReadsTheMarksEntersItsFile) {
  const TPontoSeguro ponto(raiz_ / "sinal", "marcacao-gravando");
  auto marca = Iniciar({"mark", "--employer", empresas_[1].Chave(), "--yes"}, "marca", ponto.Ambiente());
  ASSERT_TRUE(ponto.AguardarChegada(*marca)) << marca->Erros();
  // The closing, begun from a tree without the new marks, waits for the mark.
  auto fechamento = Iniciar(Fechar("GuiaTUVO.ZUT"), "fechamento");
  EXPECT_TRUE(fechamento->AguardarNosErros(ui::TextoAguardandoOutraCopia)) << fechamento->Erros();
  ponto.Liberar();
  EXPECT_EQ(marca->Aguardar(), 0) << marca->Saida() << marca->Erros();
  EXPECT_EQ(fechamento->Aguardar(), 0) << fechamento->Saida() << fechamento->Erros();

  EXPECT_EQ(Estado(empresas_[0], 2), Vinculos(empresas_[0]));
  EXPECT_EQ(Estado(empresas_[1], 2), Vinculos(empresas_[1]));
  EXPECT_EQ(Contar("ZQMTBG16_ENVIO_EMPREGADO"), Vinculos(empresas_[0]) + Vinculos(empresas_[1]));
}

TEST_F(CliCopiasMovimento, WithdrawingAnOldFilesLinksTouchesNoRowOfOtherLinks) {
  ASSERT_EQ(Cli("movement close --out '" + (raiz_ / "velho.ZUT").string() + "' --declare --yes").status, 0);
  ASSERT_EQ(Cli("movement open " + DataCopias(folha_.gerada.dataPagamento)).status, 0);
  ASSERT_EQ(Cli("mark --employer " + empresas_[1].Chave() + " --yes").status, 0);
  ASSERT_GT(Estado(empresas_[1], 1), 0);
  // Another copy at work on the marked links: their rescission and complement
  // rows held.
  auto outra = Sessao();
  outra->IniciarTransacao();
  const std::string onde = " WHERE NU_INSCRICAO = " + empresas_[1].inscricao;
  outra->ExecutarSQL("UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_DISSIDIO = VR_DISSIDIO" + onde);
  outra->ExecutarSQL("UPDATE ZQMTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = VR_DEPOSITO" + onde);
  outra->ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = IC_VALIDACAO_VINCULO" + onde);

  const TSaidaCli r = Cli("withdraw --all --yes", kEsperaCurtaCopias);
  EXPECT_EQ(r.status, 0) << r.saida << r.erros;
  outra->ConfirmarTransacao();
  EXPECT_EQ(Estado(empresas_[0], 0), Vinculos(empresas_[0]));
  EXPECT_EQ(Estado(empresas_[1], 1), Vinculos(empresas_[1]));
  const TSaidaCli f = Cli("movement close --out '" + (raiz_ / "novo.ZUT").string() + "' --declare --yes");
  EXPECT_EQ(f.status, 0) << f.saida << f.erros;
  EXPECT_EQ(Estado(empresas_[1], 2), Vinculos(empresas_[1]));
}

// ------------------------------------------------ refusals that say what happened

// A job that meets rows another copy holds: after its wait it is refused with
// its code (exit 2), keeps nothing, leaves the engine's detail in LogErro.log,
// and succeeds once the other copy is done.
struct TCasoConflitoCopias {
  const char* nome;
  // Brings the folder to where the job can run (after the import of A.re).
  std::function<void(CliCopias&, const TFolhaCopias&)> preparar;
  // What the other copy holds (statements run in its open transaction).
  std::function<std::vector<std::string>(const TFolhaCopias&)> reter;
  // The job's arguments.
  std::function<std::string(const CliCopias&, const TFolhaCopias&)> comando;
  const char* codigo;  // the refusal shown
  // The refusal kept nothing: checked after it.
  std::function<void(const CliCopias&, const TFolhaCopias&)> nadaGuardado;
};

class CliCopiasConflito : public CliCopias, public ::testing::WithParamInterface<TCasoConflitoCopias> {};

std::string EmpresaCopias(const TFolhaCopias& f, size_t i) { return f.Empresas().at(i).Chave(); }
std::string InscricaoCopias(const TFolhaCopias& f, size_t i) { return f.Empresas().at(i).inscricao; }

// The first link of the file, as the command line names it.
std::string VinculoCopias(const TFolhaCopias& f) {
  for (const auto& l : f.gerada.linhas)
    if (l.rfind("40", 0) == 0)
      return std::to_string(l[2] - '0') + "," + l.substr(3, 14) + "," + l.substr(32, 11) + "," + l.substr(51, 2) + "," +
             l.substr(43, 8);
  return {};
}
std::string CondicaoVinculoCopias(const TFolhaCopias& f) {
  for (const auto& l : f.gerada.linhas)
    if (l.rfind("40", 0) == 0) return " WHERE NU_INSCRICAO = " + l.substr(3, 14) + " AND NU_PIS = " + l.substr(32, 11);
  return {};
}

void AbrirEMarcarCopias(CliCopias& t, const TFolhaCopias& f) {
  ASSERT_EQ(t.Cli("movement open " + DataCopias(f.gerada.dataPagamento)).status, 0);
  ASSERT_EQ(t.Cli("mark --all --yes").status, 0);
}

const char* const kTodosMarcadosCopias = "ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO <> 1";

TEST_P(CliCopiasConflito, IsRefusedAfterItsWaitKeepsNothingAndSucceedsOnceTheOtherCopyIsDone) {
  const TCasoConflitoCopias& caso = GetParam();
  const TFolhaCopias a = Folha("A.re", 11);
  ASSERT_EQ(Cli("import-payroll '" + a.arquivo.string() + "'").status, 0);
  if (caso.preparar) {
    ASSERT_NO_FATAL_FAILURE(caso.preparar(*this, a));
  }
  const std::string logAntes = LogErro();

  auto outra = Sessao();
  outra->IniciarTransacao();
  for (const auto& sql : caso.reter(a)) outra->ExecutarSQL(sql);
  const TSaidaCli recusa = Cli(caso.comando(*this, a), kEsperaCurtaCopias);
  EXPECT_EQ(recusa.status, 2) << recusa.saida << recusa.erros;
  EXPECT_NE((recusa.saida + recusa.erros).find(caso.codigo), std::string::npos) << recusa.saida << recusa.erros;
  EXPECT_NE(recusa.erros.find(ui::TextoAguardandoOutraCopia), std::string::npos) << recusa.erros;
  // Neither the engine's raw text nor the database failure reaches the user.
  EXPECT_EQ(recusa.erros.find("deadlock"), std::string::npos) << recusa.erros;
  EXPECT_EQ((recusa.saida + recusa.erros).find("0144 - "), std::string::npos) << recusa.saida << recusa.erros;
  EXPECT_EQ(recusa.erros.find("erro ao tentar acessar o banco de dados"), std::string::npos) << recusa.erros;
  const std::string log = LogErro();
  ASSERT_GT(log.size(), logAntes.size());
  EXPECT_NE(log.substr(logAntes.size()).find("update conflicts with concurrent update"), std::string::npos)
      << log.substr(logAntes.size());
  outra->DesfazerTransacao();
  if (caso.nadaGuardado) caso.nadaGuardado(*this, a);

  const TSaidaCli repetida = Cli(caso.comando(*this, a), kEsperaCurtaCopias);
  EXPECT_EQ(repetida.status, 0) << repetida.saida << repetida.erros;
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, CliCopiasConflito,
    ::testing::Values(
        TCasoConflitoCopias{
            "Import", nullptr,
            [](const TFolhaCopias& f) {
              return std::vector<std::string>{
                  "UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = NO_RAZAO_SOCIAL WHERE NU_INSCRICAO = " +
                  InscricaoCopias(f, 1)};
            },
            [](const CliCopias&, const TFolhaCopias& f) { return "import-payroll '" + f.arquivo.string() + "'"; },
            "990521",
            [](const CliCopias& t, const TFolhaCopias&) {
              // A sound file: no inconsistency recorded against it.
              EXPECT_EQ(t.Contar("ZQMTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1"), 0);
            }},
        TCasoConflitoCopias{
            "Close", AbrirEMarcarCopias,
            [](const TFolhaCopias&) {
              return std::vector<std::string>{"UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = DT_PAGAMENTO"};
            },
            [](const CliCopias& t, const TFolhaCopias&) {
              return "movement close --json --declare --yes --out '" + (t.Raiz() / "GuiaTUVO.ZUT").string() + "'";
            },
            "{\"error\": \"FE0521\"",
            [](const CliCopias& t, const TFolhaCopias&) {
              const CliCopias& c = t;
              EXPECT_EQ(c.Contar(kTodosMarcadosCopias), 0);
              EXPECT_EQ(c.Contar("ZQMTBG13_ARQUIVO"), 0);
              EXPECT_FALSE(fs::exists(c.Raiz() / "GuiaTUVO.ZUT"));
            }},
        TCasoConflitoCopias{
            "Mark",
            [](CliCopias& t, const TFolhaCopias& f) {
              ASSERT_EQ(t.Cli("movement open " + DataCopias(f.gerada.dataPagamento)).status, 0);
            },
            [](const TFolhaCopias&) {
              return std::vector<std::string>{"UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = DT_PAGAMENTO"};
            },
            [](const CliCopias&, const TFolhaCopias& f) { return "mark --yes --employer " + EmpresaCopias(f, 0); },
            "FE0521",
            [](const CliCopias& t, const TFolhaCopias&) {
              EXPECT_EQ(t.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);
            }},
        TCasoConflitoCopias{
            "Unmark", AbrirEMarcarCopias,
            [](const TFolhaCopias&) {
              return std::vector<std::string>{"UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = DT_PAGAMENTO"};
            },
            [](const CliCopias&, const TFolhaCopias&) { return std::string("unmark --all"); }, "FE0521",
            [](const CliCopias& t, const TFolhaCopias&) { EXPECT_EQ(t.Contar(kTodosMarcadosCopias), 0); }},
        TCasoConflitoCopias{
            "Withdraw",
            [](CliCopias& t, const TFolhaCopias& f) {
              ASSERT_NO_FATAL_FAILURE(AbrirEMarcarCopias(t, f));
              CliCopias& c = t;
              ASSERT_EQ(
                  c.Cli("movement close --declare --yes --out '" + (c.Raiz() / "GuiaTUVO.ZUT").string() + "'").status,
                  0);
            },
            [](const TFolhaCopias& f) {
              return std::vector<std::string>{
                  "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = IC_VALIDACAO_VINCULO" +
                  CondicaoVinculoCopias(f)};
            },
            [](const CliCopias&, const TFolhaCopias&) { return std::string("withdraw --all --yes"); }, "FE0521",
            [](const CliCopias& t, const TFolhaCopias&) {
              EXPECT_EQ(t.Contar("ZQMTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO <> 2"), 0);
            }},
        TCasoConflitoCopias{
            "WorkerDelete", nullptr,
            [](const TFolhaCopias& f) {
              return std::vector<std::string>{"UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_DISSIDIO = VR_DISSIDIO" +
                                              CondicaoVinculoCopias(f)};
            },
            [](const CliCopias&, const TFolhaCopias& f) { return "worker delete " + VinculoCopias(f) + " --yes"; },
            "400521",
            [](const CliCopias& t, const TFolhaCopias& f) {
              EXPECT_EQ(t.Contar("ZQMTBG04_VINCULO_EMPREGATICIO" + CondicaoVinculoCopias(f)), 1);
            }},
        TCasoConflitoCopias{
            "EmployerDelete", nullptr,
            [](const TFolhaCopias& f) {
              return std::vector<std::string>{"UPDATE ZQMTBG06_INFORMACAO_RESCISAO SET VR_DISSIDIO = VR_DISSIDIO" +
                                              CondicaoVinculoCopias(f)};
            },
            [](const CliCopias&, const TFolhaCopias& f) { return "employer delete " + EmpresaCopias(f, 0) + " --yes"; },
            "100521",
            [](const CliCopias& t, const TFolhaCopias& f) {
              EXPECT_EQ(t.Contar("ZQMTBG02_EMPRESA WHERE "
                                 "NU_INSCRICAO = " +
                                 InscricaoCopias(f, 0)),
                        1);
            }},
        TCasoConflitoCopias{
            "Restore",
            [](CliCopias& t, const TFolhaCopias&) {
              CliCopias& c = t;
              ASSERT_EQ(c.Cli("backup '" + (c.Raiz() / "copia.zip").string() + "'").status, 0);
            },
            [](const TFolhaCopias& f) {
              return std::vector<std::string>{
                  "UPDATE ZQMTBG02_EMPRESA SET NO_RAZAO_SOCIAL = NO_RAZAO_SOCIAL WHERE NU_INSCRICAO = " +
                  InscricaoCopias(f, 1)};
            },
            [](const CliCopias& t, const TFolhaCopias&) {
              return "restore --yes '" + (t.Raiz() / "copia.zip").string() + "'";
            },
            "990521", nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
