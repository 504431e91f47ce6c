// The command-state rules over a tree in every participation state.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RegrasComandos.h"
#include "tree/VisaoArvoreMemoria.h"

namespace tuvo::gui {
namespace {

using C = Comando;

// RESPONSAVEL
//   MERCADO (participating): ANA (+ pending change), JOSE (participating), ALVARO
//   OFICINA (closed): MARIA (closed), PEDRO (guide processed)
//   CONSTRUTORA (no workers)
//   ESCOLA: ZULMIRA
struct TArvoreExemplo {
  // The in-memory tree that every case builds its nodes in and reads its command context from.
  TVisaoArvoreMemoria v;
  // Handles are keyed by node text, so each text in the tree must be unique. Lookups use at(), so
  // a case naming a node its tree variant lacks throws instead of adding an empty entry; for
  // example, OFICINA is absent when comMovimento is false.
  std::map<std::string, TNoArvore> nos;

  // With comMovimento false, MERCADO and JOSE get non-participating icons and OFICINA with its
  // workers is left out, so the tree has no participating or closed node. The root case without
  // participants depends on that.
  explicit TArvoreExemplo(bool comMovimento = true) {
    // An empty parent name adds a top-level node under a default TNoArvore. Any other parent is
    // looked up in nos, so every parent must be added before its children, and the order of the
    // add calls below is required.
    auto add = [&](const std::string& pai, const std::string& nome, int icone) {
      nos[nome] = v.Adicionar(pai.empty() ? TNoArvore{} : nos.at(pai), nome, {}, icone);
    };
    add("", "RESPONSAVEL", icone::Responsavel);
    add("RESPONSAVEL", "MERCADO", comMovimento ? icone::EmpresaParticipante : icone::EmpresaNaoParticipante);
    add("MERCADO", "ANA", icone::TrabalhadorNaoParticipante);
    // The pending-change node hangs under a worker, one level below the workers. The tests expect
    // it to behave unlike a worker.
    add("ANA", "ANA NOVO NOME", icone::AlteracaoCadastral);
    add("MERCADO", "JOSE", comMovimento ? icone::TrabalhadorParticipante : icone::TrabalhadorNaoParticipante);
    add("MERCADO", "ALVARO", icone::TrabalhadorNaoParticipante);
    if (comMovimento) {
      add("RESPONSAVEL", "OFICINA", icone::EmpresaFechada);
      add("OFICINA", "MARIA", icone::TrabalhadorFechado);
      add("OFICINA", "PEDRO", icone::TrabalhadorGuiaProcessada);
    }
    add("RESPONSAVEL", "CONSTRUTORA", icone::EmpresaNaoParticipante);
    add("RESPONSAVEL", "ESCOLA", icone::EmpresaNaoParticipante);
    add("ESCOLA", "ZULMIRA", icone::TrabalhadorNaoParticipante);
  }

  // An empty node name reads the context with a default TNoArvore, which gives the no-selection
  // case. Any other name must be in nos.
  TEstadoComandos Regras(const std::string& no, Aba aba) {
    return TRegrasComandos::Calcular(TContextoComandos::Ler(v, no.empty() ? TNoArvore{} : nos.at(no), aba));
  }
};

// A check set to X is skipped. Otherwise 1 expects true and any other value expects false.
constexpr int X = -1;  // not looked at

// One command's expected visibility and enabledness, each 1, 0 or X.
struct TEsperado {
  Comando c;
  int visivel;
  int habilitado;
};

// One table row. nome also becomes the gtest test name, so it must be unique and a valid
// identifier. esperado lists only the commands the row checks.
struct CasoRegra {
  const char* nome;
  Aba aba;
  const char* no;
  bool comMovimento;
  MenuArvore menu;
  std::vector<TEsperado> esperado;
};

// Makes gtest print a failing row by its name rather than as raw bytes.
void PrintTo(const CasoRegra& c, std::ostream* os) { *os << c.nome; }

class RegrasComandosTest : public ::testing::TestWithParam<CasoRegra> {};

// The menu is always compared. A command is compared only if the row lists it, and only on the
// fields that are not X, so any command left out of a row is not checked at all.
TEST_P(RegrasComandosTest, CommandsFollowTabAndSelection) {
  const auto& caso = GetParam();
  TArvoreExemplo a(caso.comMovimento);
  const TEstadoComandos s = a.Regras(caso.no, caso.aba);
  EXPECT_EQ(s.menu, caso.menu);
  for (const auto& e : caso.esperado) {
    // The command's name is only used to label failure messages.
    const char* nome = DefinicaoComando(e.c).nome;
    if (e.visivel != X) {
      EXPECT_EQ(s[e.c].visivel, e.visivel == 1) << nome << " visível";
    }
    if (e.habilitado != X) {
      EXPECT_EQ(s[e.c].habilitado, e.habilitado == 1) << nome << " habilitado";
    }
  }
}

// One-letter aliases keep the table rows aligned.
const Aba M = Aba::Movimento;
const Aba K = Aba::Cadastro;

// One row per window state: the table reads best aligned as written.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RegrasComandosTest,
    ::testing::Values(
        // ---------------------------------------------------------- Movimento
        CasoRegra{"MovimentoTabRoot", M, "RESPONSAVEL", true, MenuArvore::Marcar,
                  {{C::PopupMarcar, 0, X}, {C::PopupMarcarTodos, 1, 1}, {C::PopupSimulacaoTodos, 1, 1},
                   {C::PopupDesmarcarTodos, 1, X}, {C::PopupRetirarFechamento, X, 1},
                   {C::MarcarParticipacao, 1, 1}, {C::DesmarcarParticipacao, 1, 1}, {C::RetirarFechamento, 1, 1},
                   {C::NovoEmpresa, X, 0}, {C::Alterar, X, 0}, {C::Excluir, X, 0}, {C::BarraNovo, X, 0},
                   {C::ImportarFolha, X, 1}, {C::Localizar, X, 1}, {C::Sair, X, 1}, {C::BarraRelatorios, X, 1}}},
        CasoRegra{"MovimentoTabRootWithoutParticipants", M, "RESPONSAVEL", false, MenuArvore::Marcar,
                  {{C::PopupSimulacaoTodos, 1, 0}, {C::PopupDesmarcarTodos, 0, X}, {C::PopupMarcarTodos, 1, 1},
                   {C::PopupRetirarFechamento, X, 0}, {C::RetirarFechamento, 1, 0},
                   {C::MarcarParticipacao, 1, 1}, {C::DesmarcarParticipacao, 1, 0}}},
        CasoRegra{"MovimentoTabParticipatingEmployer", M, "MERCADO", true, MenuArvore::Desmarcar,
                  {{C::PopupDesmarcar, 1, 1}, {C::PopupSimulacao, 1, 1}, {C::PopupRetirarFechamento, X, 0},
                   {C::PopupMarcarTodos, 0, X}, {C::PopupDesmarcarTodos, 0, X}, {C::PopupSimulacaoTodos, 0, X},
                   {C::MarcarParticipacao, 0, X}, {C::DesmarcarParticipacao, 1, X}, {C::RetirarFechamento, 1, 0}}},
        CasoRegra{"MovimentoTabClosedEmployer", M, "OFICINA", true, MenuArvore::Marcar,
                  {{C::PopupMarcar, 1, 0}, {C::PopupRetirarFechamento, X, 1}, {C::RetirarFechamento, 1, 1},
                   {C::MarcarParticipacao, 1, 0}, {C::DesmarcarParticipacao, 0, X}}},
        CasoRegra{"MovimentoTabEmployerWithoutWorkers", M, "CONSTRUTORA", true, MenuArvore::Marcar,
                  {{C::PopupMarcar, 1, 0}, {C::PopupRetirarFechamento, X, 0}}},
        CasoRegra{"MovimentoTabEmployerWithAWorker", M, "ESCOLA", true, MenuArvore::Marcar,
                  {{C::PopupMarcar, 1, 1}, {C::PopupRetirarFechamento, X, 0}, {C::MarcarParticipacao, 1, 1}}},
        CasoRegra{"MovimentoTabParticipatingWorker", M, "JOSE", true, MenuArvore::Desmarcar,
                  {{C::PopupRetirarFechamento, X, 0}, {C::DesmarcarParticipacao, 1, X}, {C::MarcarParticipacao, 0, X}}},
        CasoRegra{"MovimentoTabClosedWorker", M, "MARIA", true, MenuArvore::Marcar,
                  {{C::PopupMarcar, 1, 0}, {C::PopupRetirarFechamento, X, 1}, {C::RetirarFechamento, 1, 1},
                   {C::MarcarParticipacao, 1, 0}}},
        CasoRegra{"MovimentoTabWorkerWithAProcessedGuide", M, "PEDRO", true, MenuArvore::Marcar,
                  {{C::PopupMarcar, 1, 0}, {C::PopupRetirarFechamento, X, 1}, {C::RetirarFechamento, 1, 1},
                   {C::MarcarParticipacao, 1, 0}}},
        CasoRegra{"MovimentoTabNonParticipatingWorker", M, "ANA", true, MenuArvore::Marcar,
                  {{C::PopupMarcar, 1, 1}, {C::PopupRetirarFechamento, X, 0}, {C::MarcarParticipacao, 1, 1},
                   {C::RetirarFechamento, 1, 0}, {C::Localizar, X, 1}}},
        CasoRegra{"MovimentoTabPendingChange", M, "ANA NOVO NOME", true, MenuArvore::Marcar,
                  {{C::PopupMarcar, 1, 0}, {C::Localizar, X, 0}, {C::MarcarParticipacao, X, 0},
                   {C::RetirarFechamento, X, 0}}},
        // ---------------------------------------------------------- Cadastro
        CasoRegra{"CadastroTabRoot", K, "RESPONSAVEL", true, MenuArvore::Responsavel,
                  {{C::NovoEmpresa, X, 1}, {C::NovoTrabalhador, X, 0}, {C::Alterar, X, 1}, {C::Excluir, X, 0},
                   {C::BarraNovo, X, 1}, {C::MarcarParticipacao, 0, X}, {C::DesmarcarParticipacao, 0, X},
                   {C::RetirarFechamento, 0, X}}},
        CasoRegra{"CadastroTabEmployer", K, "MERCADO", true, MenuArvore::Empresa,
                  {{C::NovoEmpresa, X, 0}, {C::NovoTrabalhador, X, 1}, {C::Alterar, X, 1}, {C::Excluir, X, 1}}},
        CasoRegra{"CadastroTabClosedEmployer", K, "OFICINA", true, MenuArvore::Empresa,
                  {{C::Alterar, X, 0}, {C::Excluir, X, 1}}},
        CasoRegra{"CadastroTabWorkerWithAProcessedGuide", K, "PEDRO", true, MenuArvore::Trabalhador,
                  {{C::ImprimirGuiaProcessada, X, 1}, {C::Alterar, X, 0}, {C::Excluir, X, 1},
                   {C::NovoEmpresa, X, 0}, {C::NovoTrabalhador, X, 0}}},
        CasoRegra{"CadastroTabClosedWorker", K, "MARIA", true, MenuArvore::Trabalhador,
                  {{C::ImprimirGuiaProcessada, X, 0}, {C::Alterar, X, 0}}},
        CasoRegra{"CadastroTabWorker", K, "ANA", true, MenuArvore::Trabalhador,
                  {{C::ImprimirGuiaProcessada, X, 0}, {C::Alterar, X, 1}, {C::Excluir, X, 1}}},
        // ---------------------------------------------------------- no selection
        CasoRegra{"NoSelection", K, "", true, MenuArvore::Nenhum,
                  {{C::Alterar, X, 0}, {C::Excluir, X, 0}, {C::NovoEmpresa, X, 0}, {C::Sair, X, 1},
                   {C::MarcarParticipacao, 0, X}}}),
    [](const ::testing::TestParamInfo<CasoRegra>& info) { return std::string(info.param.nome); });

// OFICINA sits one level below the root, so nivel is 1. Its two workers give nosAbaixo 2, and
// MARIA makes abaixoTemFechado true. MERCADO's nosAbaixo is 3, which counts ANA, JOSE and ALVARO
// but not the grandchild ANA NOVO NOME. The tree-wide flags are true because nodes elsewhere in
// the tree carry those icons.
TEST(ContextoComandos, ReadsTreeWideAndChildFactsFromTheIcons) {
  TArvoreExemplo a;
  auto c = TContextoComandos::Ler(a.v, a.nos.at("OFICINA"), Aba::Movimento);
  EXPECT_TRUE(c.temSelecao);
  EXPECT_EQ(c.nivel, 1);
  EXPECT_EQ(c.estado, EstadoNo::EmpresaFechada);
  EXPECT_EQ(c.nosAbaixo, 2);
  EXPECT_TRUE(c.abaixoTemFechado);
  EXPECT_TRUE(c.arvoreTemFechado);
  EXPECT_TRUE(c.arvoreTemParticipante);
  EXPECT_TRUE(c.arvoreTemNaoParticipante);
  c = TContextoComandos::Ler(a.v, a.nos.at("MERCADO"), Aba::Movimento);
  EXPECT_FALSE(c.abaixoTemFechado);
  EXPECT_EQ(c.nosAbaixo, 3);
}

TEST(ContextoComandos, TreeWideFactsFollowIconChangesAndRemovals) {
  TArvoreExemplo a;
  // Each call to ler reads the tree as it stands, so every expectation below sees the icons set
  // just before it.
  auto ler = [&] { return TContextoComandos::Ler(a.v, a.nos.at("RESPONSAVEL"), Aba::Movimento); };
  // The closing of OFICINA withdrawn: no closed node left.
  a.v.DefinirIcone(a.nos.at("MARIA"), icone::TrabalhadorNaoParticipante);
  a.v.DefinirIcone(a.nos.at("PEDRO"), icone::TrabalhadorNaoParticipante);
  EXPECT_TRUE(ler().arvoreTemFechado);  // OFICINA itself still shows closed
  // Only once the employer's own closed icon is replaced does arvoreTemFechado turn false.
  a.v.DefinirIcone(a.nos.at("OFICINA"), icone::EmpresaNaoParticipante);
  EXPECT_FALSE(ler().arvoreTemFechado);
  // A closed worker's icon on a change node means nothing at that level.
  a.v.DefinirIcone(a.nos.at("ANA NOVO NOME"), icone::TrabalhadorFechado);
  EXPECT_FALSE(ler().arvoreTemFechado);
  // The participating employer removed with its workers.
  EXPECT_TRUE(ler().arvoreTemParticipante);
  // Removing MERCADO also removes ANA, JOSE and ALVARO. With JOSE and MERCADO gone, no
  // participating node is left, while CONSTRUTORA, ESCOLA and ZULMIRA keep the tree
  // non-participating.
  a.v.Remover(a.nos.at("MERCADO"));
  // clang-format on
  EXPECT_FALSE(ler().arvoreTemParticipante);
  EXPECT_TRUE(ler().arvoreTemNaoParticipante);
  // After Limpar, the handles in nos still exist but their nodes do not, so only a default node is
  // read from here on.
  a.v.Limpar();
  // An empty tree with no selection gives false for both the selection flag and the tree-wide
  // flag.
  const auto vazio = TContextoComandos::Ler(a.v, {}, Aba::Movimento);
  EXPECT_FALSE(vazio.arvoreTemNaoParticipante);
  EXPECT_FALSE(vazio.temSelecao);
}

}  // namespace
}  // namespace tuvo::gui
