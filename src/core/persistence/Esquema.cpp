#include "persistence/Esquema.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "base/Instalacao.h"
#include "base/Texto.h"
#include "persistence/ComandoPreparado.h"
#include "persistence/ConexaoFb.h"
#include "persistence/EBancoDados.h"
#include "persistence/TransacaoFb.h"

namespace fs = std::filesystem;

namespace tuvo {

namespace {

std::string LerArquivo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("Não foi possível ler " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A backslash followed by t, n or r becomes that control character, and any other escaped
// character is taken as itself, so "\\" gives one backslash. A lone trailing backslash is kept.
std::string Desescapar(const std::string& s) {
  if (s.find('\\') == std::string::npos) return s;
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      r += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    } else {
      r += s[i];
    }
  }
  return r;
}

}  // namespace

fs::path TEsquema::PastaPadrao() {
  // A set but empty TUVO_DB_DIR counts as unset.
  if (const char* p = std::getenv("TUVO_DB_DIR"); p && *p) return p;
  return TInstalacao::Localizar("db", "db", TInstalacao::Executavel());
}

std::vector<std::string> TEsquema::ComandosDoScript(const std::string& script) {
  std::vector<std::string> comandos;
  std::string atual;
  bool aspas = false;
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    // Skips a "--" comment up to the line break but keeps a newline, so the words on either side
    // stay apart.
    if (!aspas && c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      while (i < script.size() && script[i] != '\n') ++i;
      atual += '\n';
      continue;
    }
    if (!aspas && c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
      size_t fim = script.find("*/", i + 2);
      i = fim == std::string::npos ? script.size() : fim + 1;
      continue;
    }
    // A doubled quote inside a string toggles twice, so the text stays quoted.
    if (c == '\'') aspas = !aspas;
    // Any ";" outside quotes and comments ends a statement, and a blank statement is dropped.
    if (!aspas && c == ';') {
      std::string cmd = texto::Aparar(atual);
      if (!cmd.empty()) comandos.push_back(cmd);
      atual.clear();
      continue;
    }
    atual += c;
  }
  // A last statement without ";" is still kept.
  std::string cmd = texto::Aparar(atual);
  if (!cmd.empty()) comandos.push_back(cmd);
  return comandos;
}

void TEsquema::LerTsv(const fs::path& arquivo, const std::function<void(const std::vector<std::string>&)>& colunas,
                      const std::function<void(const std::vector<std::optional<std::string>>&)>& linha) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw std::runtime_error("Não foi possível ler " + arquivo.string());
  std::string texto;
  // An empty file calls neither callback.
  if (!std::getline(in, texto)) return;
  if (!texto.empty() && texto.back() == '\r') texto.pop_back();
  std::vector<std::string> nomes;
  for (const auto& c : texto::Dividir(texto, '\t')) nomes.push_back(texto::Aparar(c));
  colunas(nomes);
  size_t numero = 1;
  std::vector<std::optional<std::string>> valores;
  while (std::getline(in, texto)) {
    ++numero;
    if (!texto.empty() && texto.back() == '\r') texto.pop_back();
    if (texto.empty()) continue;
    const auto campos = texto::Dividir(texto, '\t');
    if (campos.size() != nomes.size())
      throw std::runtime_error(arquivo.filename().string() + ":" + std::to_string(numero) + ": esperados " +
                               std::to_string(nomes.size()) + " campos");
    valores.clear();
    for (const auto& c : campos)
      valores.push_back(c.empty() || c == "\\N" ? std::nullopt : std::optional<std::string>(Desescapar(c)));
    try {
      linha(valores);
    } catch (const EBancoDados& e) {
      throw EBancoDados(arquivo.filename().string() + ":" + std::to_string(numero) + ": " + e.what(), e.CodigoSQL(),
                        e.CodigoMotor());
    }
  }
}

size_t TEsquema::CarregarTsv(TConexaoFb& con, TTransacaoFb& tra, const std::string& tabela, const fs::path& arquivo) {
  std::unique_ptr<TComandoPreparado> cmd;
  size_t n = 0;
  std::vector<const std::string*> ptrs;
  LerTsv(
      arquivo,
      [&](const std::vector<std::string>& colunas) {
        // The table comes from the file stem and the columns from the header, both put into the
        // SQL unquoted.
        std::string sql = "INSERT INTO " + tabela + " (";
        std::string marcas;
        for (size_t i = 0; i < colunas.size(); ++i) {
          sql += (i ? ", " : "") + colunas[i];
          marcas += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marcas + ")";
        cmd = std::make_unique<TComandoPreparado>(con, tra, sql);
      },
      [&](const std::vector<std::optional<std::string>>& valores) {
        ptrs.clear();
        // The pointers point into valores and are valid only during this call.
        for (const auto& v : valores) ptrs.push_back(v ? &*v : nullptr);
        cmd->Executar(ptrs);
        ++n;
      });
  return n;
}

void TEsquema::CriarBanco(const fs::path& arquivo, const fs::path& pastaDb, const TCarga& cargaExtra) {
  if (fs::exists(arquivo)) throw std::runtime_error("O arquivo " + arquivo.string() + " já existe");
  fs::create_directories(arquivo.parent_path());
  // The process id in the name keeps concurrent runs apart, and a leftover file of the same name
  // is removed first.
  const fs::path tmp = arquivo.parent_path() / (arquivo.filename().string() + ".novo-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove(tmp, ec);
  try {
    TParametrosConexao p;
    p.caminho = tmp.string();
    auto con = TConexaoFb::Criar(p);
    {
      TTransacaoFb tra(*con);
      for (const auto& cmd : ComandosDoScript(LerArquivo(pastaDb / "schema.sql"))) {
        tra.Iniciar();
        try {
          con->Executar(tra, cmd);
        } catch (const EBancoDados& e) {
          // Adds the failing statement's text to the message.
          throw EBancoDados(std::string(e.what()) + "\n" + cmd, e.CodigoSQL(), e.CodigoMotor());
        }
        tra.Confirmar();
      }
      tra.Iniciar();
      std::vector<fs::path> tsvs;
      if (fs::exists(pastaDb / "ref"))
        for (const auto& e : fs::directory_iterator(pastaDb / "ref"))
          if (e.path().extension() == ".tsv") tsvs.push_back(e.path());
      // Sorting makes the load order of the reference files follow their names.
      std::sort(tsvs.begin(), tsvs.end());
      for (const auto& t : tsvs) CarregarTsv(*con, tra, t.stem().string(), t);
      if (cargaExtra) cargaExtra(*con, tra);
      tra.Confirmar();
    }
    // Detaches before the rename so the engine no longer holds the file.
    con->Desanexar();
    fs::rename(tmp, arquivo);
  } catch (...) {
    fs::remove(tmp, ec);
    throw;
  }
}

}  // namespace tuvo
