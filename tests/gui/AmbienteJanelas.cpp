/*
 * Helpers and fixture bases shared by the window tests: loading SQL fixtures, finding tree nodes
 * by path, typing text, driving modal dialogs and seeding the program database. TesteJanelas
 * installs the test messenger and opens the program database in a folder named after the test. Its
 * TearDown shuts the program down and then clears the messenger, window, file-choice and utilities
 * globals. TesteEscolhaArquivo adds the program folder and a scripted file-choice port on top.
 * Seeding goes through the current session, so AbrirPrograma or AbrirProgramaCom must run before
 * Executar and the Inserir helpers.
 */
#include "AmbienteJanelas.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <sstream>

#include "ArvoreWidget.h"
#include "amostras/EdicaoExemplo.h"
#include "app/Global.h"
#include "app/Inicializacao.h"
#include "base/Texto.h"
#include "domain/CargaDatasMovimento.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"
#include "records/EmpregadoHmlgo.h"
#include "records/EmpresaHmlgo.h"
#include "records/ResponsavelHmlgo.h"
#include "support/BancoTeste.h"

namespace fs = std::filesystem;

namespace tuvo::teste {

// Splits an SQL fixture into statements. Blank lines and "--" lines are skipped, and other lines
// accumulate until one ends in ';'; the trimmed statement is then stored without that ';'. A ';'
// in the middle of a line does not split, and text after the last ';' is dropped.
std::vector<std::string> ComandosArquivo(const fs::path& arquivo) {
  std::ifstream in(arquivo);
  if (!in) throw std::runtime_error("fixture ausente: " + arquivo.string());
  std::vector<std::string> comandos;
  std::string atual;
  std::string linha;
  while (std::getline(in, linha)) {
    const std::string aparada = texto::Aparar(linha);
    if (aparada.empty() || aparada.rfind("--", 0) == 0) continue;
    atual += linha + "\n";
    if (aparada.back() == ';') {
      atual = texto::Aparar(atual);
      atual.pop_back();
      comandos.push_back(atual);
      atual.clear();
    }
  }
  return comandos;
}

// Walks '/'-separated node texts down from the first root; an empty path returns that root. When
// several siblings share a text the last one wins, and a missing part returns an empty node.
TNoArvore NoPorCaminho(const gui::TArvoreWidget& arvore, const std::string& caminho) {
  TNoArvore no = arvore.Primeiro();
  size_t inicio = 0;
  while (!caminho.empty()) {
    const size_t fim = caminho.find('/', inicio);
    const std::string parte = caminho.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
    TNoArvore achado;
    for (TNoArvore f : arvore.Filhos(no))
      if (arvore.Texto(f) == parte) achado = f;
    if (!achado) return {};
    no = achado;
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return no;
}

// Selects the first entry whose text starts with the prefix; when none matches it records a
// non-fatal failure and leaves the selection unchanged.
void EscolherItem(QComboBox* lista, const QString& inicio) {
  for (int i = 0; i < lista->count(); ++i)
    if (lista->itemText(i).startsWith(inicio)) {
      lista->setCurrentIndex(i);
      return;
    }
  ADD_FAILURE() << "no entry " << inicio.toStdString();
}

// ASCII characters go through QTest::keyClick, which takes a char. Any other character, such as an
// accented letter, is sent as a raw press and release pair that carries only its text, so it still
// reaches the widget.
void DigitarTexto(QWidget* w, const QString& texto) {
  for (const QChar c : texto) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(w, c.toLatin1());
      continue;
    }
    QKeyEvent pressiona(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &pressiona);
    QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &solta);
  }
}

// Schedules passo on the event loop. Each zero-delay timer that finds no active modal widget
// schedules another, so the step runs inside the modal loop of the next dialog the test opens. It
// never stops polling if no modal appears.
void QuandoModal(std::function<void(QWidget*)> passo) {
  QTimer::singleShot(0, [passo] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      QuandoModal(passo);
      return;
    }
    passo(w);
  });
}

// Replaces the sample data in one transaction and marks the tables changed before committing. On
// any failure it rolls back if a transaction is still open and rethrows; the movement dates are
// reloaded only after a successful commit.
void CarregarEdicaoExemplo(TDataHora mes) {
  TIbxUtils& sessao = global::SessaoAtual();
  sessao.IniciarTransacao();
  try {
    TEdicaoExemplo::Substituir(sessao.Conexao(), sessao.Transacao(), mes);
    sessao.TabelasAlteradas();
    sessao.ConfirmarTransacao();
  } catch (...) {
    if (sessao.EmTransacao()) sessao.DesfazerTransacao();
    throw;
  }
  TCargaDatasMovimento::RecarregarEdital(global::SessaoAtual());
}

fs::path FixtureArvore() { return fs::path(TUVO_SOURCE_DIR) / "tests" / "fixtures" / "arvore.sql"; }

void TesteJanelas::SetUp() { global::Mensageiro = &mensageiro; }

// Shuts the program down before clearing the globals, then pops every override cursor so a cursor
// left by a failed test does not carry over.
void TesteJanelas::TearDown() {
  TInicializacao::Encerrar();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  global::Mensageiro = nullptr;
  global::Janelas = nullptr;
  global::EscolhaArquivo = nullptr;
  global::Utilitarios.reset();
}

// With comArvore, the tree fixture's statements run and the movement dates are reloaded so they
// include the new rows.
void TesteJanelas::AbrirPrograma(bool comArvore) {
  pasta = PastaPrograma(NomeTesteAtual(), std::string());
  ASSERT_TRUE(TInicializacao::AbrirBancoDados(pasta));
  if (comArvore) {
    for (const auto& c : ComandosArquivo(FixtureArvore())) Executar(c);
    TCargaDatasMovimento::Recarregar(global::SessaoAtual());
  }
}

// The preparation database lives in an inner scope so it is destroyed before its file is copied
// over the program's BD/TUVO.FDB; after that the program opens the copy.
void TesteJanelas::AbrirProgramaCom(const std::function<void(TBancoTeste&)>& preencher) {
  std::filesystem::path arquivo;
  {
    TBancoTeste db(NomeTesteAtual() + "_prep");
    preencher(db);
    arquivo = db.Arquivo();
  }
  pasta = PastaPrograma(NomeTesteAtual(), std::string());
  std::filesystem::copy_file(arquivo, pasta / "BD" / "TUVO.FDB", std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(TInicializacao::AbrirBancoDados(pasta));
}

void TesteJanelas::Executar(const std::string& sql) { global::SessaoAtual().ExecutarSQL(sql); }

// Builds the insert by string concatenation. admissao is quoted exactly as given, and saldo goes
// through std::to_string, which writes six decimals.
void TesteJanelas::InserirConta(int64_t inscricao, int64_t pis, const char* admissao, int64_t numero, double saldo) {
  Executar(
      "INSERT INTO ZQMTBG10_CONTA_EMPREGADO_VELK (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_TORVI, NU_EMPRESA_TORVI, NU_SITUACAO_CONTA_EMPREGADO, "
      "NU_SITUACAO_CONTA_EMPRESA, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, VR_SALDO_RESCISORIO, "
      "DT_GRAVACAO_ARQUIVO, DT_CREDITO_JUROS) VALUES (1, " +
      std::to_string(inscricao) + ", " + std::to_string(pis) + ", 1, '" + admissao + "', 'NOME NO BANCO', " +
      std::to_string(numero) + ", 9, 0, 0, 1, 2024, 2, " + std::to_string(saldo) + ", '2024-03-01', '2024-02-10')");
}

// Creates one responsible party with the given receipt date and state. Then, for each (line, PIS)
// pair, it adds one company on that line and one employee on line + 100, all under the party's
// identifier, which is returned. Failed inserts are non-fatal EXPECTs.
std::string TesteJanelas::InserirOcorrenciaChave(TDataHora recebimento,
                                                 const std::vector<std::pair<int, int64_t>>& linhas,
                                                 const std::string& situacao) {
  TResponsavelHmlgo r(global::SessaoAtual());
  r.TipoInscricao = 1;
  r.Inscricao = 11222333000181;
  r.RazaoSocial = "ESCRITORIO CONTABIL";
  r.DataRetorno = recebimento;
  r.Estado = situacao;
  EXPECT_TRUE(r.Incluir());
  for (const auto& [linha, pis] : linhas) {
    TEmpresaHmlgo e(global::SessaoAtual());
    e.Identificador = r.Identificador;
    e.LinhaEmpresa = linha;
    e.TipoInscricao = 1;
    e.Inscricao = 45723174000110;
    e.RazaoSocial = "MERCADO LINHA " + std::to_string(linha);
    EXPECT_TRUE(e.Incluir());
    TEmpregadoHmlgo t(global::SessaoAtual());
    t.Identificador = r.Identificador;
    t.LinhaEmpresa = linha;
    t.LinhaEmpregado = linha + 100;
    t.Pis = pis;
    t.Categoria = 1;
    t.DataAdmissao = datas::CodificarData(2015, 2, 1);
    t.Nome = "TRABALHADOR " + std::to_string(linha);
    EXPECT_TRUE(t.Incluir());
  }
  return r.Identificador;
}

// Returns the whole LogErro.log from the program folder, or an empty string when the file cannot
// be opened.
std::string TesteJanelas::LerLog() const {
  std::ifstream log(pasta / "LogErro.log");
  return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
}

// tabelaEFiltro is appended right after FROM, so it may carry a WHERE clause.
int TesteJanelas::Contar(const std::string& tabelaEFiltro) {
  return global::SessaoAtual().AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabelaEFiltro)->Campo("N").AsInteger();
}

std::vector<std::string> TesteJanelas::Codigos() const {
  std::vector<std::string> r;
  // The first six characters of each message are taken as its code, for example "AE0310".
  for (const auto& m : mensageiro.Mensagens()) r.push_back(m.texto.substr(0, 6));
  return r;
}

// Opens the program before pointing PastaPrograma at its folder. It keeps the previous port so
// TearDown can restore it before the base TearDown clears it.
void TesteEscolhaArquivo::SetUp() {
  TesteJanelas::SetUp();
  AbrirPrograma();
  global::PastaPrograma = pasta;
  anterior_ = global::EscolhaArquivo;
  global::EscolhaArquivo = &escolha;
}

void TesteEscolhaArquivo::TearDown() {
  global::EscolhaArquivo = anterior_;
  global::PastaPrograma.clear();
  TesteJanelas::TearDown();
}

}  // namespace tuvo::teste
