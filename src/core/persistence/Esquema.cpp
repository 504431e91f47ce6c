#include "persistence/Esquema.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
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
  if (const char* p = std::getenv("TUVO_DB_DIR"); p && *p) return p;
  return TInstalacao::Localizar("db", "db", TInstalacao::Executavel());
}

std::vector<std::string> TEsquema::ComandosDoScript(const std::string& script) {
  std::vector<std::string> comandos;
  std::string atual;
  bool aspas = false;
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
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
    if (c == '\'') aspas = !aspas;
    if (!aspas && c == ';') {
      std::string cmd = texto::Aparar(atual);
      if (!cmd.empty()) comandos.push_back(cmd);
      atual.clear();
      continue;
    }
    atual += c;
  }
  std::string cmd = texto::Aparar(atual);
  if (!cmd.empty()) comandos.push_back(cmd);
  return comandos;
}

size_t TEsquema::CarregarTsv(TConexaoFb& con, TTransacaoFb& tra, const std::string& tabela, const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw std::runtime_error("Não foi possível ler " + arquivo.string());
  std::string linha;
  if (!std::getline(in, linha)) return 0;
  if (!linha.empty() && linha.back() == '\r') linha.pop_back();
  const auto colunas = texto::Dividir(linha, '\t');
  std::string sql = "INSERT INTO " + tabela + " (";
  std::string marcas;
  for (size_t i = 0; i < colunas.size(); ++i) {
    sql += (i ? ", " : "") + texto::Aparar(colunas[i]);
    marcas += i ? ", ?" : "?";
  }
  sql += ") VALUES (" + marcas + ")";
  TComandoPreparado cmd(con, tra, sql);
  size_t n = 0, numero = 1;
  std::vector<std::string> valores;
  std::vector<const std::string*> ptrs;
  while (std::getline(in, linha)) {
    ++numero;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha.empty()) continue;
    auto campos = texto::Dividir(linha, '\t');
    if (campos.size() != colunas.size())
      throw std::runtime_error(arquivo.filename().string() + ":" + std::to_string(numero) + ": esperados " +
                               std::to_string(colunas.size()) + " campos");
    valores.clear();
    ptrs.clear();
    for (auto& c : campos) valores.push_back(Desescapar(c));
    for (size_t i = 0; i < valores.size(); ++i)
      ptrs.push_back(campos[i].empty() || campos[i] == "\\N" ? nullptr : &valores[i]);
    try {
      cmd.Executar(ptrs);
    } catch (const EBancoDados& e) {
      throw EBancoDados(arquivo.filename().string() + ":" + std::to_string(numero) + ": " + e.what(), e.CodigoSQL(),
                        e.CodigoMotor());
    }
    ++n;
  }
  return n;
}

void TEsquema::CriarBanco(const fs::path& arquivo, const fs::path& pastaDb, const TCarga& cargaExtra) {
  if (fs::exists(arquivo)) throw std::runtime_error("O arquivo " + arquivo.string() + " já existe");
  fs::create_directories(arquivo.parent_path());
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
          throw EBancoDados(std::string(e.what()) + "\n" + cmd, e.CodigoSQL(), e.CodigoMotor());
        }
        tra.Confirmar();
      }
      tra.Iniciar();
      std::vector<fs::path> tsvs;
      if (fs::exists(pastaDb / "ref"))
        for (const auto& e : fs::directory_iterator(pastaDb / "ref"))
          if (e.path().extension() == ".tsv") tsvs.push_back(e.path());
      std::sort(tsvs.begin(), tsvs.end());
      for (const auto& t : tsvs) CarregarTsv(*con, tra, t.stem().string(), t);
      if (cargaExtra) cargaExtra(*con, tra);
      tra.Confirmar();
    }
    con->Desanexar();
    fs::rename(tmp, arquivo);
  } catch (...) {
    fs::remove(tmp, ec);
    throw;
  }
}

}  // namespace tuvo
