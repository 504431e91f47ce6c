// files list | files save IDENTIFIER --out FILE | files delete IDENTIFIER: the
// generated-files control. The list is TSV without a header, one file a line
// by generation date: KIND, ID, DESCRIPTION, DD/MM/YYYY HH:MM:SS, NAME,
// PROTOCOL, VALID, SERVED. "save" writes a rescission file again from its
// stored lines, packed in the same envelope a closing writes, and records the
// new name; "delete" removes the file with everything under its identifier
// (asks: --yes). Each prints the code shown; exit 2 for an unknown identifier,
// incomplete lines or a question not answered yes, 1 for a database failure.
#include <iostream>

#include "CadastroCli.h"
#include "Cli.h"
#include "Tsv.h"
#include "app/Global.h"
#include "base/Datas.h"
#include "base/Texto.h"
#include "flows/ConsultaArquivosGerados.h"

namespace tuvo::cli {

namespace {

const char* const UsoFiles =
    "Uso: tuvo-cli files list | files save IDENTIFICADOR --out ARQUIVO | files delete IDENTIFICADOR";

int Listar(TConsultaArquivosGerados& consulta) {
  const auto arquivos = consulta.Arquivos();
  if (!arquivos) {
    std::cerr << "Falha ao ler os arquivos gerados.\n";
    return SaidaErro;
  }
  for (const auto& a : *arquivos)
    EscreverLinhaTsv(std::cout, {std::to_string(a.Tipo), a.Identificador, a.Descricao,
                                 a.DataGeracao > 0 ? datas::Formatar("dd/mm/yyyy hh:nn:ss", a.DataGeracao) : "", a.Nome,
                                 a.Protocolo, a.Valido, a.Atendido});
  if (arquivos->empty()) return NadaParaMostrar(std::string(TConsultaArquivosGerados::Prefixo) + "0310");
  return SaidaOk;
}

}  // namespace

int ComandoFiles(TOpcoes& o) {
  auto& args = o.argumentos;
  const std::string acao = args.empty() ? std::string() : args[0];
  const bool valido = (acao == "list" && args.size() == 1) || (acao == "save" && args.size() == 2 && o.arquivo) ||
                      (acao == "delete" && args.size() == 2);
  if (!valido) {
    std::cerr << UsoFiles << "\n";
    return SaidaErro;
  }
  if (!AbrirPrograma(o)) return SaidaErro;
  TConsultaArquivosGerados consulta(global::SessaoAtual(), *global::Mensageiro);
  if (acao == "list") return Listar(consulta);
  const std::string identificador = texto::Aparar(args[1]);
  if (acao == "delete") return SaidaFormulario(consulta.Excluir(identificador));

  std::filesystem::path nome;
  const TResultadoFormulario r = consulta.Salvar(identificador, *global::EscolhaArquivo, &nome);
  if (r.Feito()) std::cout << "Arquivo salvo: " << nome.string() << "\n";
  return SaidaFormulario(r);
}

}  // namespace tuvo::cli
