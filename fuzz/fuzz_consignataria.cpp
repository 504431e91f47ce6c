// Fuzz target: arbitrary bytes as the consignee-institution file downloaded
// from the bank's server, through its reading (lines, CR LF or LF, blank lines
// skipped, UTF-8 when valid else Windows-1252, the code and description
// fields) and its storing, against a database made once per process (the
// delivered schema with its institutions). Besides crashes and sanitizer
// reports the invariants are checked (a failure aborts): no exception escapes,
// no transaction stays open, a refused file answers "0506" and leaves the
// institution table exactly as it was, an accepted one adds exactly the rows it
// counts as included. After an accepted file the table is put back as
// delivered, so that every input starts from the same rows.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maintenance/AtualizacaoConsignataria.h"
#include "persistence/Esquema.h"
#include "persistence/IbxUtils.h"

using namespace tuvo;
namespace fs = std::filesystem;

namespace {

void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

using TInstituicoes = std::vector<std::pair<std::string, std::string>>;

TInstituicoes Instituicoes(TIbxUtils& s) {
  TInstituicoes r;
  auto c = s.AbrirConsulta(
      "SELECT CO_INSTITUICAO_CNSGTRA, DE_INSTITUICAO_CNSGTRA FROM ZQMTBT24_INSTITUICAO_CNSGTRA "
      "ORDER BY CO_INSTITUICAO_CNSGTRA");
  for (; !c->Fim(); c->Proximo())
    r.emplace_back(c->Campo(0).AsString(), c->Campo(1).IsNull() ? "~" : c->Campo(1).AsString());
  return r;
}

struct TAmbiente {
  fs::path pasta;
  fs::path arquivo;
  std::unique_ptr<TIbxUtils> sessao;
  TInstituicoes entregues;  // the table as delivered

  TAmbiente() {
    // In memory when the machine has it: every accepted input commits.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    pasta = base / ("tuvo-fuzz-consignataria-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const fs::path banco = pasta / "TUVO.FDB";
    TEsquema::CriarBanco(banco, TEsquema::PastaPadrao());
    sessao = std::make_unique<TIbxUtils>();
    sessao->CaminhoBanco = banco.string();
    sessao->PastaLog = pasta;
    sessao->Conectar();
    arquivo = pasta / "consig.txt";
    entregues = Instituicoes(*sessao);
    Exigir(!entregues.empty());
  }
  ~TAmbiente() {
    sessao.reset();
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }

  void Gravar(const uint8_t* dados, size_t tamanho) const {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida.write(reinterpret_cast<const char*>(dados), static_cast<std::streamsize>(tamanho));
    Exigir(static_cast<bool>(saida));
  }

  void Restaurar() {
    sessao->IniciarTransacao();
    sessao->ExecutarSQL("DELETE FROM ZQMTBT24_INSTITUICAO_CNSGTRA");
    for (const auto& [codigo, descricao] : entregues)
      sessao->ExecutarParametros(
          "INSERT INTO ZQMTBT24_INSTITUICAO_CNSGTRA (CO_INSTITUICAO_CNSGTRA, DE_INSTITUICAO_CNSGTRA) VALUES (?, ?)",
          {codigo, descricao == "~" ? std::nullopt : std::optional<std::string>(descricao)});
    sessao->ConfirmarTransacao();
  }
};

TAmbiente& Ambiente() {
  static TAmbiente ambiente;
  return ambiente;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Ambiente();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  TAmbiente& a = Ambiente();
  a.Gravar(dados, tamanho);
  TAtualizacaoConsignataria atualizacao(*a.sessao, a.pasta, a.pasta);
  bool aceito = false;
  try {
    aceito = atualizacao.Processar(a.arquivo);
  } catch (...) {
    std::abort();
  }
  Exigir(!a.sessao->EmTransacao());
  const TInstituicoes agora = Instituicoes(*a.sessao);
  if (!aceito) {
    Exigir(atualizacao.CodigoErro() == "0506");
    Exigir(atualizacao.Incluidas() == 0 && atualizacao.Alteradas() == 0);
    Exigir(agora == a.entregues);
    return 0;
  }
  Exigir(atualizacao.CodigoErro().empty());
  Exigir(agora.size() == a.entregues.size() + static_cast<size_t>(atualizacao.Incluidas()));
  if (atualizacao.Incluidas() + atualizacao.Alteradas() > 0) a.Restaurar();
  return 0;
}
