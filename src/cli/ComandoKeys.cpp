// keys list: the identification-key occurrence records as TSV without header,
// one line per received file: ID<TAB>TYPE<TAB>INSCRIPTION<TAB>NAME<TAB>DATE<TAB>STATE
// (DATE DD/MM/YYYY; STATE 0 without power of attorney, 1 accepted, 2 rejected).
// Nothing to list: exit 2.
// keys delete ID [--line N] [--yes]: the file's records, or with --line the
// company at that line with its workers; an identifier or line not stored is
// refused (exit 2) before ZU0036 is asked. Prints ZU0068 when deleted (exit 0);
// a question not answered yes says so on the error stream (exit 2); a database
// error prints its code (exit 1).
#include <algorithm>
#include <iostream>

#include "Cli.h"
#include "Tsv.h"
#include "app/Global.h"
#include "base/Formatacao.h"
#include "base/Texto.h"
#include "domain/ChaveVinculo.h"
#include "flows/FluxoOcorrenciaChave.h"

namespace tuvo::cli {

namespace {

constexpr const char* kUsoChaves = "Uso: tuvo-cli keys list | keys delete IDENTIFICADOR [--line N] [--yes]";

}  // namespace

int ComandoKeys(TOpcoes& o) {
  auto& args = o.argumentos;
  const std::string acao = args.empty() ? std::string() : args[0];
  std::optional<std::string> linha;
  try {
    linha = TirarOpcao(args, "--line");
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n" << kUsoChaves << "\n";
    return SaidaErro;
  }
  const bool listar = acao == "list" && args.size() == 1 && !linha;
  const bool excluir = acao == "delete" && args.size() == 2;
  const bool linhaValida =
      !linha || (!linha->empty() && linha->size() <= 9 && TFormatacao::ApenasDigitos(*linha) == *linha);
  if ((!listar && !excluir) || !linhaValida) {
    std::cerr << kUsoChaves << "\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  TFluxoOcorrenciaChave fluxo(global::SessaoAtual(), *global::Mensageiro);
  if (listar) {
    const auto lista = fluxo.Responsaveis();
    for (const auto& r : lista)
      EscreverLinhaTsv(std::cout,
                       {r.identificador, std::to_string(r.tipoInscricao),
                        TChaveVinculo::Empresa(r.tipoInscricao, r.inscricao).InscricaoTexto(), r.razaoSocial,
                        TChaveVinculo::DataInformada(r.recebimento) ? datas::Formatar("dd/mm/yyyy", r.recebimento) : "",
                        r.situacao.empty() ? "0" : r.situacao});
    return lista.empty() ? NadaParaMostrar("RE0087") : SaidaOk;
  }
  const std::string id = texto::Aparar(args[1]);
  const int numeroLinha = linha ? std::stoi(*linha) : 0;
  // What is to be deleted must be there before anything is asked.
  const auto arquivos = fluxo.Responsaveis();
  bool existe = std::any_of(arquivos.begin(), arquivos.end(), [&](const auto& r) { return r.identificador == id; });
  if (existe && linha) {
    const auto empresas = fluxo.Empresas(id);
    existe = std::any_of(empresas.begin(), empresas.end(), [&](const auto& e) { return e.linha == numeroLinha; });
  }
  auto naoEncontrado = [&] {
    std::cerr << "Nenhum registro encontrado: " << id << (linha ? " linha " + *linha : std::string()) << "\n";
    return SaidaRecusado;
  };
  if (!existe) return naoEncontrado();
  const auto r = linha ? fluxo.ExcluirEmpresas(id, {numeroLinha}, false) : fluxo.ExcluirArquivos({id});
  if (r.desfecho == DesfechoExclusaoOcorrencia::FalhaBanco) {
    std::cout << r.codigo << "\n";
    return SaidaErro;
  }
  if (r.desfecho == DesfechoExclusaoOcorrencia::NaoConfirmado) return ExclusaoNaoConfirmada(r.codigo);
  // Gone between the look and the delete (another copy of the program).
  if (r.excluidos == 0) return naoEncontrado();
  std::cout << TFluxoOcorrenciaChave::Prefixo << "0068\n";
  return SaidaOk;
}

}  // namespace tuvo::cli
