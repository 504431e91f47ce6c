// init, help, version and sql.
#include <iostream>

#include "Cli.h"
#include "Tsv.h"
#include "amostras/EdicaoExemplo.h"
#include "amostras/PastaExemplo.h"
#include "app/Global.h"
#include "app/PastaPrograma.h"
#include "base/Datas.h"
#include "flows/ComandoSuporte.h"

namespace tuvo::cli {

// Resolves the program folder from --dir and the executable, then creates only what is missing
// there. An existing ini file and database are kept, and the report says which were created.
int ComandoInit(TOpcoes& o) {
  const auto pasta = TPastaPrograma::Resolver(o.pasta, o.executavel);
  const auto r = TPastaExemplo::Criar(pasta);
  std::cout << "Pasta do programa: " << pasta.string() << "\n";
  std::cout << (r.criouIni ? "MELQ.ini criado\n" : "MELQ.ini já existente, mantido\n");
  std::cout << (r.criouBanco ? "Banco de dados criado: " : "Banco de dados já existente, mantido: ")
            << TPastaPrograma::ArquivoBanco(pasta).string() << "\n";
  // The sample edition notice appears only when a sample edition date came back above DataNula.
  // Its collection window runs from InicioJanela to FimJanela of that date.
  if (r.edicaoExemplo > DataNula)
    std::cout << TEdicaoExemplo::Aviso << " Edital " << datas::Formatar("mm/yyyy", r.edicaoExemplo)
              << "; recolhimento de " << datas::Formatar("dd/mm/yyyy", TEdicaoExemplo::InicioJanela(r.edicaoExemplo))
              << " a " << datas::Formatar("dd/mm/yyyy", TEdicaoExemplo::FimJanela(r.edicaoExemplo)) << ".\n";
  if (r.criouAmostra)
    std::cout << "Arquivo de folha de exemplo: " << TPastaExemplo::ArquivoAmostra(pasta).string()
              << " (tuvo-cli import-payroll para importá-lo)\n";
  return SaidaOk;
}

int ComandoHelp(TOpcoes& o) {
  // A single argument names a command whose own help is shown, and an unknown name fails with
  // SaidaErro. Two or more arguments are a usage error.
  if (o.argumentos.size() == 1) {
    if (const TComando* c = AcharComando(o.argumentos[0])) return AjudaDoComando(*c);
    std::cerr << "Comando desconhecido: " << o.argumentos[0] << "\n";
    return SaidaErro;
  }
  if (!o.argumentos.empty()) {
    std::cerr << "Uso: tuvo-cli help [COMANDO]\n";
    return SaidaErro;
  }
  std::cout << "TUVO Eletrônica - linha de comando\n\n"
               "Uso: tuvo-cli [--dir PASTA] COMANDO [argumentos] [--yes|--no] [--out ARQUIVO]\n\n"
               "  --dir PASTA    pasta do programa (MELQ.ini, BD/TUVO.FDB, Arquivos); padrão: TUVO_HOME,\n"
               "                 a pasta do executável quando tem MELQ.ini, ou $XDG_DATA_HOME/tuvo\n"
               "  --yes, --no    resposta às perguntas (sem elas vale o botão padrão da pergunta)\n"
               "  --out ARQUIVO  arquivo que o comando grava ou abre quando pede a escolha de um arquivo\n"
               "                 (sem ela, a escolha é cancelada)\n"
               "  -h, --help     mostra esta ajuda (o comando help)\n"
               "  --version      mostra a versão do programa (o comando version)\n"
               "  COMANDO --help mostra as opções e as chaves do comando, uma por linha (o comando help COMANDO)\n\n"
               "Comandos:\n";
  // Each description starts at one column, at least two blanks after its usage;
  // a longer usage has a line of its own (the manual page is written from this).
  constexpr size_t ColunaDescricao = 38;
  // Worked layout: a usage of 20 characters (prefix included) is padded to 38, so its description
  // starts at column 38. A usage of 37 plus the two required blanks exceeds 38, so its description
  // goes on the next line after 38 blanks. A usage of 36 fits exactly with two blanks.
  for (const auto& c : Comandos()) {
    std::string uso = std::string("  ") + c.uso;
    if (uso.size() + 2 > ColunaDescricao)
      uso += "\n" + std::string(ColunaDescricao, ' ');
    else
      uso.resize(ColunaDescricao, ' ');
    std::cout << uso << c.descricao << "\n";
  }
  return SaidaOk;
}

int ComandoVersion(TOpcoes&) {
  std::cout << "tuvo-cli " << TUVO_VERSION << "\n";
  return SaidaOk;
}

int ComandoSql(TOpcoes& o) {
  auto& args = o.argumentos;
  // TirarChave takes --write out of the arguments, so exactly one argument must remain: the SQL
  // text.
  const bool escrever = TirarChave(args, "--write");
  if (args.size() != 1) {
    std::cerr << "Uso: tuvo-cli sql \"SELECT ...\" | tuvo-cli sql \"COMANDO\" --write --yes\n";
    return SaidaErro;
  }
  const std::string& sql = args[0];
  // A support command outside the rules: a change only when asked for twice.
  if (escrever && o.resposta != true) {
    std::cerr << "sql --write altera o banco de dados sem as regras do sistema: confirme com --yes.\n";
    return SaidaRecusado;
  }
  // Without --write the text is screened first, and a refusal stops it before the program and its
  // database are opened.
  if (!escrever)
    if (auto motivo = TComandoSuporte::RecusaLeitura(sql)) {
      std::cerr << "sql: " << *motivo << "; sem --write --yes só um SELECT é executado.\n";
      return SaidaRecusado;
    }
  if (!AbrirPrograma(o)) return SaidaErro;
  const TResultadoSuporte r = TComandoSuporte::Executar(global::SessaoAtual(), sql, escrever);
  // A result with rows is written as TSV: a header of field names, then one line per row, each
  // field read as text. A result without rows reports only how many rows were changed.
  if (r.linhas) {
    const auto nomes = r.linhas->NomesCampos();
    EscreverLinhaTsv(std::cout, nomes);
    // One buffer of the header's width is reused for every row.
    std::vector<std::string> campos(nomes.size());
    for (r.linhas->Primeiro(); !r.linhas->Fim(); r.linhas->Proximo()) {
      for (size_t i = 0; i < nomes.size(); ++i) campos[i] = r.linhas->Campo(i).AsString();
      EscreverLinhaTsv(std::cout, campos);
    }
  } else {
    std::cout << r.alteradas << " linha(s)\n";
  }
  return SaidaOk;
}

}  // namespace tuvo::cli
