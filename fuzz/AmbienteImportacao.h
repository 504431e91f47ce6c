// What the import fuzz targets share: a database made once per process (the
// delivered schema, the sample index edition of March 2024 and a generated
// payroll of 3 employers and 12 links already imported, so that stored
// employers, workers and links are there), the file each input is written to,
// the signature of the domain tables after the last accepted input, and the
// abort that reports a broken invariant to libFuzzer.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "amostras/EdicaoExemplo.h"
#include "amostras/GeradorFolha.h"
#include "files/ArqFolha.h"
#include "persistence/ConexaoFb.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"
#include "support/TabelasDominio.h"

namespace tuvo::fuzz {

inline void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

struct TAmbienteImportacao {
  std::filesystem::path pasta;
  std::filesystem::path arquivo;
  std::unique_ptr<TIbxUtils> sessao;
  std::string assinatura;

  // `nome` names the folder, `nomeArquivo` the input file; `preparar` runs on
  // the session after the payroll import.
  TAmbienteImportacao(const std::string& nome, const std::string& nomeArquivo,
                      const std::function<void(TIbxUtils&)>& preparar = {}) {
    namespace fs = std::filesystem;
    // In memory when the machine has it: every import commits its inconsistencies.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    pasta = base / ("tuvo-fuzz-" + nome + "-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const fs::path banco = pasta / "TUVO.FDB";
    TEsquema::CriarBanco(banco, TEsquema::PastaPadrao(), [](TConexaoFb& con, TTransacaoFb& tra) {
      TEdicaoExemplo::Carregar(con, tra, datas::CodificarData(2024, 3, 1));
    });
    sessao = std::make_unique<TIbxUtils>();
    sessao->CaminhoBanco = banco.string();
    sessao->PastaLog = pasta;
    sessao->Conectar();
    arquivo = pasta / nomeArquivo;
    TOpcoesFolha o;
    o.empresas = 3;
    o.trabalhadores = 12;
    o.anoEdital = 2024;
    o.mesEdital = 3;
    o.semente = 5;
    Exigir(TGeradorFolha::Gerar(o).Gravar(arquivo));
    TArqFolha inicial(*sessao);
    inicial.NomeArquivo = arquivo;
    Exigir(inicial.Importar());
    if (preparar) preparar(*sessao);
    assinatura = teste::AssinaturaDominio(*sessao);
  }
  ~TAmbienteImportacao() {
    sessao.reset();
    std::error_code ec;
    std::filesystem::remove_all(pasta, ec);
  }

  // Writes the input as the file.
  void Gravar(const uint8_t* dados, size_t tamanho) const {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida.write(reinterpret_cast<const char*>(dados), static_cast<std::streamsize>(tamanho));
    Exigir(static_cast<bool>(saida));
  }

  // After an import: no transaction open, and the domain tables as the last
  // accepted input left them unless this one was accepted.
  void Conferir(bool aceito) {
    Exigir(!sessao->EmTransacao());
    const std::string agora = teste::AssinaturaDominio(*sessao);
    if (aceito)
      assinatura = agora;
    else
      Exigir(agora == assinatura);
  }
};

}  // namespace tuvo::fuzz
