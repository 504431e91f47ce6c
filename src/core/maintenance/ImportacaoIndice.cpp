/*
 * Imports an index edition archive by checking it first and then loading it in one transaction. It
 * requires the entries to be exactly the four data files and their seals, and each seal to equal
 * the value recomputed from its data file's stored modification time. Only then does it empty the
 * four tables, reload them through TLeitorInsercoes, apply the new edition and commit. Every
 * failure lands in the single catch, which records the reason, rolls back, reloads the edition
 * dates and sets code "0192".
 */
#include "maintenance/ImportacaoIndice.h"

#include <charconv>

#include "base/PontoParada.h"
#include "base/Texto.h"
#include "flows/NovaEdicaoIndices.h"
#include "maintenance/ArquivoZip.h"
#include "maintenance/Backup.h"
#include "maintenance/LeitorInsercoes.h"
#include "persistence/EBancoDados.h"
#include "persistence/IbxUtils.h"
#include "ui/Progresso.h"

namespace tuvo {

namespace {

class ERecusaIndice : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Repeated multiplication; the exponents used are single digits, so the largest product in Selo,
// 2^9 * 3^9 * 5^9, about 2e13, fits int64.
int64_t Potencia(int64_t base, int expoente) {
  int64_t r = 1;
  while (expoente-- > 0) r *= base;
  return r;
}

}  // namespace

const std::vector<TImportacaoIndice::TArquivoIndice>& TImportacaoIndice::Arquivos() {
  static const std::vector<TArquivoIndice> arquivos = {
      {"DIAUTIL", "ZQMTBT15_DIA_UTIL"},
      {"GUIARESCISORIA", "ZQMTBT16_INDICE_GUIA_RESCISORIA"},
      {"SIMPLIFICADO", "ZQMTBT17_INDICE_SIMPLIFICADO"},
      {"PRORATA", "ZQMTBT18_INDICE_PRORATA"},
  };
  return arquivos;
}

int64_t TImportacaoIndice::Selo(int dia, int mes, int ano, int hora, int minuto) {
  // Example: 25/12/2024 14:37 gives d1..d6 = 2,5,1,2,2,4 and t2..t4 = 4,3,7. So data = 2*1*2 +
  // 32*9*625 = 180004 and hora64 = 7 + 8*81*125 = 81007, seal 261011. The hour's tens digit is
  // never used.
  const int d1 = dia / 10, d2 = dia % 10, d3 = mes / 10, d4 = mes % 10, d5 = ano % 100 / 10, d6 = ano % 10;
  const int t2 = hora % 10, t3 = minuto / 10, t4 = minuto % 10;
  const int64_t data = int64_t{d4} * d3 * d1 + Potencia(2, d2) * Potencia(3, d5) * Potencia(5, d6);
  const int64_t hora64 = t4 + Potencia(2, t3) * Potencia(3, t2) * Potencia(5, t3);
  return data + hora64;
}

int64_t TImportacaoIndice::Selo(std::time_t modificacao) {
  std::tm t{};
  // tm_mon counts from 0 and tm_year from 1900, hence the adjustments in the call below.
  localtime_r(&modificacao, &t);
  return Selo(t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min);
}

std::string TImportacaoIndice::TextoSelo(int64_t selo) { return texto::CompletarZeros(selo, 13); }

bool TImportacaoIndice::Importar(const std::filesystem::path& caminho, ui::IProgresso* progresso) {
  codigoErro_.clear();
  detalhe_.clear();
  cancelado_ = false;
  contagens_.clear();
  aberturas_ = 0;
  // Throws so that a display cancel reaches the common catch and its rollback; cancelado_ tells it
  // apart from other refusals.
  const auto parar = [&] {
    if (progresso && progresso->CancelamentoSolicitado()) {
      cancelado_ = true;
      throw ERecusaIndice("Operação cancelada.");
    }
  };
  try {
    const TArquivoZip arquivo(caminho);
    // Exactly the eight names (a name twice was refused when opening).
    if (arquivo.Entradas().size() != 2 * Arquivos().size())
      throw ERecusaIndice("o arquivo tem " + std::to_string(arquivo.Entradas().size()) + " entradas em vez de 8");
    for (const auto& e : arquivo.Entradas()) {
      bool conhecida = false;
      for (const auto& a : Arquivos())
        conhecida = conhecida || texto::IgualSemCaixa(e.nome, a.nome) ||
                    texto::IgualSemCaixa(e.nome, std::string(a.nome) + ".001");
      if (!conhecida) throw ERecusaIndice("entrada desconhecida: " + e.nome);
    }
    // Each data file's seal, from its stored date and time.
    for (const auto& a : Arquivos()) {
      const TEntradaZip& dados = *arquivo.Procurar(a.nome);
      const TEntradaZip& selo = *arquivo.Procurar(std::string(a.nome) + ".001");
      // Only the trimmed first line of at most 4096 bytes counts, and it must parse whole as a
      // number.
      const std::string conteudo = arquivo.LerTudo(selo, 4096);
      const std::string primeira = texto::Aparar(conteudo.substr(0, conteudo.find_first_of("\r\n")));
      int64_t lido = -1;
      const auto [fim, ec] = std::from_chars(primeira.data(), primeira.data() + primeira.size(), lido);
      if (ec != std::errc() || fim != primeira.data() + primeira.size() || lido != Selo(dados.modificacao))
        throw ERecusaIndice("o selo de " + dados.nome + " não confere");
    }

    if (progresso) progresso->DefinirTotalProgresso(static_cast<int64_t>(Arquivos().size()));
    // Opened only after every check, so a refused archive never touches the database.
    sessao_.IniciarTransacao();
    // All four tables are emptied before any is loaded.
    for (const auto& a : Arquivos()) sessao_.ExecutarSQL(std::string("DELETE FROM ") + a.tabela);
    for (const auto& a : Arquivos()) {
      parar();
      const TEntradaZip& dados = *arquivo.Procurar(a.nome);
      auto leitura = arquivo.Abrir(dados);
      TLeitorInsercoes leitor(dados.nome, a.tabela, TBackup::ColunasArmazenadas(sessao_, a.tabela),
                              [&](char* destino, size_t n) { return leitura->Ler(destino, n); });
      int64_t linhas = 0;
      try {
        linhas = leitor.Executar(sessao_, [&](const TInsercao&) {
          if (++linhas == 2 && &a == &Arquivos().front()) PontoDeParada("indices-inserindo");
          if (linhas % 256 == 0) parar();
        });
      } catch (const EBancoDados& e) {
        parar();
        throw;
      }
      // An empty data file refuses the whole import.
      if (linhas == 0) throw ERecusaIndice("o arquivo " + dados.nome + " não tem linhas");
      contagens_.emplace_back(a.tabela, linhas);
      if (progresso) progresso->AvancarProgresso(false);
    }
    aberturas_ = TNovaEdicaoIndices::AplicarNaTransacao(sessao_);
    parar();
    // The last chance to cancel; after the commit nothing can be undone.
    if (progresso && !progresso->EncerrarCancelamento()) {
      cancelado_ = true;
      throw ERecusaIndice("Operação cancelada.");
    }
    sessao_.ConfirmarTransacao();
    TNovaEdicaoIndices::RecarregarDatas(sessao_);
    return true;
  } catch (const std::exception& e) {
    detalhe_ = e.what();
  }
  // Rollback errors are swallowed so detalhe_ keeps the first reason.
  if (sessao_.EmTransacao()) {
    try {
      sessao_.DesfazerTransacao();
    } catch (...) {
    }
  }
  try {
    TNovaEdicaoIndices::RecarregarDatas(sessao_);
  } catch (...) {
  }
  // A cancel request also marks a failure that came from elsewhere as cancelled.
  cancelado_ = cancelado_ || (progresso && progresso->CancelamentoSolicitado());
  codigoErro_ = "0192";
  contagens_.clear();
  return false;
}

}  // namespace tuvo
