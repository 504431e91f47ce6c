// files save IDENTIFIER --out FILE: writes a generated rescission file again from
// its stored lines, packed in the same envelope a closing writes (the file's
// employer-level guides dumped beside it). Exit 2 when the identifier is unknown
// or its lines are incomplete.
#include <iostream>

#include "Cli.h"
#include "app/Global.h"
#include "base/Texto.h"
#include "files/ArqRescisorio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Resultado.h"
#include "records/GuiaEmpresa.h"
#include "records/Protocolo.h"

namespace tuvo::cli {

int ComandoFiles(TOpcoes& o) {
  auto& args = o.argumentos;
  if (args.size() != 2 || args[0] != "save" || !o.arquivo) {
    std::cerr << "Uso: tuvo-cli files save IDENTIFICADOR --out ARQUIVO\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();
  const std::string identificador = texto::Aparar(args[1]);

  TProtocolo protocolo(sessao);
  protocolo.Identificador = identificador;
  if (!protocolo.CarregarPorIdentificador()) {
    std::cerr << "Arquivo gerado não encontrado: " << identificador << "\n";
    return SaidaRecusado;
  }
  if (!protocolo.LinhasCompletas(identificador)) {
    std::cerr << "As linhas do arquivo " << identificador << " estão incompletas.\n";
    return SaidaRecusado;
  }
  TGuiaEmpresa guia(sessao);
  std::vector<std::string> linhas;
  {
    auto r = guia.LinhasDoArquivo(identificador);
    if (!r) {
      std::cerr << "Falha ao ler as linhas do arquivo " << identificador << ".\n";
      return SaidaErro;
    }
    for (r->Primeiro(); !r->Fim(); r->Proximo())
      linhas.push_back(texto::Utf8ParaWin1252(r->Campo("DE_LINHA_ARQUIVO").AsString()));
  }
  guia.IdentificadorArquivo = identificador;
  const TDataHora pagamento = guia.CarregarPorArquivo() ? guia.DataRecolhimento : DataNula;

  TArqRescisorio arquivo(sessao);
  arquivo.Destino = std::filesystem::absolute(*o.arquivo);
  if (!arquivo.GravarArquivo(std::move(linhas), identificador, true, pagamento)) {
    std::cerr << "O arquivo não foi gravado"
              << (arquivo.CodigoErro.empty() ? std::string(".") : " (" + arquivo.CodigoErro + ").") << "\n";
    return SaidaRecusado;
  }
  std::cout << "Arquivo salvo: " << arquivo.Destino.string() << "\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
