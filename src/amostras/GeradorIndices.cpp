/*
 * Writes the bank's index archive from the database's index tables. For each table listed by
 * TImportacaoIndice::Arquivos, it dumps the table through TBackup into a scratch work folder and
 * renames the dump to the archive's data name. It then applies any requested data fault, sets the
 * file's modification time and writes the matching seal file. The collected entries are zipped in
 * the order they were added.
 */
#include "amostras/GeradorIndices.h"

#include <fstream>
#include <stdexcept>

#include "base/PastaTrabalho.h"
#include "maintenance/ArquivoZip.h"
#include "maintenance/Backup.h"
#include "maintenance/ImportacaoIndice.h"

namespace fs = std::filesystem;

namespace tuvo {

void TGeradorIndices::Gravar(TIbxUtils& sessao, const fs::path& arquivo, const TOpcoes& opcoes) {
  // One instant serves every data file and its seal, so all seals agree with the times stored on
  // the files.
  const std::time_t quando = opcoes.modificacao ? opcoes.modificacao : std::time(nullptr);
  TPastaTrabalho trabalho;
  const fs::path pasta = trabalho.Caminho();
  std::vector<TArquivoZip::TArquivoOrigem> entradas;
  for (const auto& a : TImportacaoIndice::Arquivos()) {
    TBackup despejo(sessao, a.tabela, "");
    if (!despejo.Despejar(pasta)) throw std::runtime_error(despejo.MensagemErro());
    const fs::path dados = pasta / a.nome;
    fs::rename(pasta / TBackup::ArquivoTabela(a.tabela), dados);
    if (opcoes.semLinhas == a.nome) std::ofstream(dados, std::ios::binary | std::ios::trunc);
    if (opcoes.arquivoLinhaFinal == a.nome)
      std::ofstream(dados, std::ios::binary | std::ios::app) << opcoes.linhaFinal << "\r\n";
    // This comes after the truncate and append writes above, because those would otherwise replace
    // the stored modification time that the seal is computed from.
    fs::last_write_time(dados, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(quando)));

    const std::string selo = std::string(a.nome) + ".001";
    int64_t valor = TImportacaoIndice::Selo(quando);
    if (opcoes.seloErrado == a.nome) ++valor;
    std::ofstream(pasta / selo, std::ios::binary | std::ios::trunc) << TImportacaoIndice::TextoSelo(valor) << "\r\n";

    // semEntrada is compared against both the data name and the seal name, so a single option can
    // drop either entry.
    if (opcoes.semEntrada != a.nome) entradas.push_back({a.nome, dados});
    if (opcoes.semEntrada != selo) entradas.push_back({selo, pasta / selo});
  }
  if (opcoes.entradaExtra) {
    std::ofstream(pasta / "LEIAME.txt", std::ios::binary) << "leia\r\n";
    entradas.push_back({"LEIAME.txt", pasta / "LEIAME.txt"});
  }
  TArquivoZip::Gravar(arquivo, entradas);
}

}  // namespace tuvo
