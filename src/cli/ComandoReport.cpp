// report NAME [selection] [--order KEY] [--at "DD/MM/YYYY HH:MM:SS"] --pdf FILE:
// lays out one of the printed reports and writes it as PDF (through a temporary
// file renamed at the end), printing the page count alone on standard output.
// An order is a key of the report's fixed list, "KEY:desc" for descending; the
// listings of employers and their workers take "EMPLOYERKEY,WORKERKEY".
// Messages go to standard error with their code. Exit 0 written; 2 nothing to
// print (no FILE written, an existing one untouched) or written with a flagged
// guide bar code; 1 usage, database or write error; 130 Ctrl+C (no FILE).
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "Argumentos.h"
#include "Cli.h"
#include "DocumentoRelatorio.h"
#include "MensageiroCli.h"
#include "SaidaPdf.h"
#include "app/Global.h"
#include "base/ArquivoSaida.h"
#include "base/Datas.h"
#include "base/Formatacao.h"
#include "base/PastaPrivada.h"
#include "base/PontoParada.h"
#include "base/Texto.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/Empresa.h"
#include "domain/Vinculo.h"
#include "flows/MensagensCatalogo.h"
#include "records/GuiaTrabalhador.h"
#include "reports/Emissao.h"
#include "reports/REL_Padrao_Recolhimento.h"
#include "reports/RelAlteracaoCadastral.h"
#include "reports/RelArquivosEnviados.h"
#include "reports/RelEmpresas.h"
#include "reports/RelGuiaTotalizadora.h"
#include "reports/RelInconsistencia.h"
#include "reports/RelInconsistenciaFechamento.h"
#include "reports/RelOcorrenciaChaveIdentificacao.h"
#include "reports/RelOcorrenciaSaldo.h"
#include "reports/RelSaldoEmpresa.h"
#include "reports/RelSaldoTrabalhador.h"
#include "reports/RelTrabalhadores.h"

namespace tuvo::cli {

namespace {

namespace fs = std::filesystem;
using U = TFormatacao;

// A usage error of one report's selection; its text says what is wrong.
class EUso : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a report's builder is given and answers.
struct TPedido {
  // The report's selection, taken from the command line after the command, the report name and the
  // general options (--pdf, --at, --order) have been removed; each builder removes its own options
  // from it.
  std::vector<std::string> args;  // the selection, options already taken out
  std::optional<std::string> ordem;
  // ComandoReport fills this with the chosen moment and the system version before the builder
  // runs.
  TEmissao emissao;
};

struct TResposta {
  // Stays SemDados unless the builder says otherwise, so a builder that returns early without a
  // report is shown as nothing to print.
  SituacaoRelatorio situacao = SituacaoRelatorio::SemDados;
  std::optional<TRelatorio> relatorio;
  // A builder may replace this, as the receipt of a link does with FE0434.
  std::string codigoVazio = "RE0086";    // the message of "nothing to print"
  // When set, it is shown in a plain information box instead of the catalogue message.
  std::string textoVazio;                // or a plain text instead
  // When empty, ComandoReport falls back to CodigoErroBanco.
  std::string codigoErro;                // of a database failure
  // Printed on standard error after the page count, and they turn a written PDF into exit 2.
  std::vector<std::string> sinalizados;  // written, but flagged: exit 2
};

// "--name VALUE" given any number of times, in order.
std::vector<std::string> TirarTodas(std::vector<std::string>& args, const std::string& nome) {
  // TirarOpcao answers nothing once no occurrence is left, which ends the loop: "--barcode A
  // --barcode B" gives {A, B}.
  std::vector<std::string> r;
  while (auto v = TirarOpcao(args, nome)) r.push_back(*v);
  return r;
}

// The column of a fixed ordering key; an unknown key is a usage error.
std::string Coluna(const std::optional<std::string>& chave,
                   const std::vector<std::pair<std::string, std::string>>& chaves) {
  // Without --order the report uses its default order.
  if (!chave) return {};
  for (const auto& [nome, coluna] : chaves)
    if (*chave == nome) return coluna;
  // Builds "a|b|c" for the message. With an empty list, any key given is refused; that is how
  // reports without orderings reject --order.
  std::string validas;
  for (const auto& [nome, _] : chaves) validas += (validas.empty() ? "" : "|") + nome;
  throw EUso("ordenação desconhecida: " + *chave + " (" + validas + ")");
}

// The order named by --order in the report's fixed list ("KEY", "KEY:asc",
// "KEY:desc"); an unknown key or direction is a usage error.
template <typename C>
TOrdemRelatorio<C> Ordem(const std::string& texto, std::span<const TChaveOrdem<C>> chaves) {
  // LerOrdem accepts a bare KEY or KEY:asc / KEY:desc; anything else ends in the usage error
  // below.
  if (const auto ordem = LerOrdem(chaves, texto)) return *ordem;
  throw EUso("ordenação desconhecida: " + texto + " (" + NomesOrdem(chaves) + ", com :asc ou :desc)");
}

// "EMPLOYERKEY[,WORKERKEY]": the two parts of an order of employers and their
// workers, each empty when not given.
std::pair<std::string, std::string> PartesOrdem(const std::string& texto) {
  // "name,pis:desc" splits into {"name", "pis:desc"}, and "name" gives {"name", ""}. ",pis" leaves
  // the employer part empty, so only the worker order is set. "a,b,c" is refused.
  const auto virgula = texto.find(',');
  if (virgula == std::string::npos) return {texto, {}};
  if (texto.find(',', virgula + 1) != std::string::npos) throw EUso("ordenação desconhecida: " + texto);
  return {texto.substr(0, virgula), texto.substr(virgula + 1)};
}

// Called only after every option the report knows has been taken out, so anything left over is an
// unknown argument.
void SemSobra(const std::vector<std::string>& args) {
  if (!args.empty()) throw EUso("argumento inesperado: " + args.front());
}

// The guide report, for a set of bar codes or for every guide of a generated file.
TResposta Guia(TPedido& p) {
  auto linhas = TirarTodas(p.args, "--barcode");
  for (auto& l : linhas) l = SemMascara(l);  // as printed: groups with blanks or dots
  const auto arquivo = TirarOpcao(p.args, "--file");
  SemSobra(p.args);
  // Exactly one of the two selections: both given, or neither, is a usage error.
  if (linhas.empty() == !arquivo) throw EUso("informe --barcode LINHA... ou --file IDENTIFICADOR");
  const TOrdemGuias ordem = p.ordem ? Ordem(*p.ordem, TRelGuiaTotalizadora::Ordens()) : TOrdemGuias{};
  TRelGuiaTotalizadora rel(global::SessaoAtual());
  // A database failure while gathering the entries is caught here, before any layout is attempted.
  const auto entradas = arquivo ? rel.EntradasDoArquivo(texto::Aparar(*arquivo)) : rel.EntradasDe(linhas);
  TResposta r;
  if (!rel.CodigoErro.empty()) {
    r.situacao = SituacaoRelatorio::ErroBanco;
    r.codigoErro = rel.CodigoErro;
    return r;
  }
  r.situacao = rel.Montar(entradas, ordem, p.emissao);
  // Copied whatever Montar answered, so a database failure during layout keeps its code.
  r.codigoErro = rel.CodigoErro;
  if (r.situacao != SituacaoRelatorio::Pronto) return r;
  // Bar codes the report could not accept still let the PDF be written; they are listed afterwards
  // and the exit status becomes 2.
  for (const auto& l : rel.LinhasInvalidas())
    r.sinalizados.push_back(std::string(TRelGuiaTotalizadora::TextoCodigoInvalido) + ": " + l);
  r.relatorio = std::move(rel.Relatorio());
  return r;
}

// "PIS,DDMMYYYY,CAT": the worker part of a link key.
TChaveVinculo LerTrabalhador(const std::string& texto) {
  // "PIS,DDMMYYYY,CAT" is rearranged into the link syntax TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA
  // with a fixed employer part, so that LerVinculo checks the PIS, the date and the category.
  const auto partes = texto::Dividir(texto, ',');
  std::string erro;
  std::optional<TChaveVinculo> chave;
  if (partes.size() == 3) chave = LerVinculo("1,1," + partes[0] + "," + partes[2] + "," + partes[1], erro);
  if (!chave) throw EUso("trabalhador inválido (PIS,DDMMAAAA,CAT): " + texto);
  // Only the worker part is kept; the employer fields are set to 0.
  return TChaveVinculo(0, 0, chave->Pis, chave->Categoria, chave->DataAdmissao());
}

// The receipt report, either for the workers of one bar code or for the settled guide of one link.
TResposta Recibo(TPedido& p) {
  auto linha = TirarOpcao(p.args, "--barcode");
  if (linha) linha = SemMascara(*linha);
  const auto trabalhadores = TirarTodas(p.args, "--worker");
  const auto vinculo = TirarOpcao(p.args, "--link");
  SemSobra(p.args);
  // Exactly one of --barcode and --link. --worker only narrows a bar code, so combining it with
  // --link is refused.
  if (linha.has_value() == vinculo.has_value() || (vinculo && !trabalhadores.empty()))
    throw EUso("informe --barcode LINHA [--worker PIS,DDMMAAAA,CAT]... ou --link " + std::string(SintaxeVinculo));
  std::optional<TOrdemRecibos> ordem;
  if (p.ordem) ordem = Ordem(*p.ordem, TREL_Padrao_Recolhimento::Ordens());
  std::optional<TChaveVinculo> chaveVinculo;
  if (vinculo) {
    std::string erro;
    chaveVinculo = LerVinculo(*vinculo, erro);
    if (!chaveVinculo) throw EUso(erro);
  }
  // Left empty (nullopt) when no --worker was given, which is distinct from an empty list of
  // workers.
  std::optional<std::vector<TChaveVinculo>> chaves;
  if (!trabalhadores.empty()) {
    chaves.emplace();
    for (const auto& t : trabalhadores) chaves->push_back(LerTrabalhador(t));
  }
  TIbxUtils& sessao = global::SessaoAtual();
  TREL_Padrao_Recolhimento rel(sessao);
  TResposta r;
  if (chaveVinculo) {
    // The main window's "Imprimir Guia Processada": the link's settled guide.
    r.codigoVazio = "FE0434";
    // The link's key is copied field by field into the guide record's link before the settled
    // guide is looked up.
    TGuiaTrabalhador registro(sessao);
    TVinculo& v = registro.Vinculo();
    v.TipoInscricao = chaveVinculo->TipoInscricao;
    v.Inscricao = chaveVinculo->Inscricao;
    v.Pis = chaveVinculo->Pis;
    v.Categoria = chaveVinculo->Categoria;
    v.DataAdmissao = chaveVinculo->DataAdmissao();
    if (!registro.CarregarGuiaQuitada()) {
      // A failed lookup with no error code means the link has no settled guide, shown as FE0434; a
      // code means a database failure.
      r.situacao = registro.CodigoErro.empty() ? SituacaoRelatorio::SemDados : SituacaoRelatorio::ErroBanco;
      r.codigoErro = registro.CodigoErro;
      return r;
    }
    r.situacao = rel.Montar(registro, p.emissao);
  } else {
    // The earlier check guarantees that linha holds a value whenever no link was given.
    r.situacao = rel.Montar(*linha, chaves, ordem, p.emissao);
  }
  r.codigoErro = rel.CodigoErro;
  if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  return r;
}

TResposta Inconsistencias(TPedido& p) {
  const auto tipo = TirarOpcao(p.args, "--kind");
  SemSobra(p.args);
  // No ordering keys exist for this report, so any --order is a usage error.
  Coluna(p.ordem, {});
  // Only one digit is accepted: "05" is refused because of its length, before stoi would read it
  // as 5.
  const int kind = tipo && U::SoDigitos(*tipo) && tipo->size() == 1 ? std::stoi(*tipo) : 0;
  if (kind < 1 || kind > 5) throw EUso("informe --kind 1..5");
  TResposta r;
  // Kind 3 has its own closing-inconsistency layout; the other kinds share one report that takes
  // the kind.
  if (kind == 3) {
    TRelInconsistenciaFechamento rel(global::SessaoAtual());
    r.situacao = rel.Montar(p.emissao);
    if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  } else {
    TRelInconsistencia rel(global::SessaoAtual());
    r.situacao = rel.Montar(kind, p.emissao);
    if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  }
  return r;
}

TResposta Trabalhadores(TPedido& p) {
  const bool todas = TirarChave(p.args, "--all");
  std::vector<int64_t> inscricoes;
  for (const auto& e : TirarTodas(p.args, "--employer")) {
    std::string erro;
    const auto empresa = LerEmpresa(e, erro);
    if (!empresa) throw EUso(erro);
    inscricoes.push_back(empresa->Inscricao);
  }
  SemSobra(p.args);
  // Exactly one of --all and --employer (which may be repeated).
  if (todas == !inscricoes.empty()) throw EUso("informe --all ou --employer " + std::string(SintaxeEmpresa) + "...");
  // Unlike the other reports, this one has no default order.
  if (!p.ordem) throw EUso("informe --order pis|name|admission|category");
  const std::string chave =
      Coluna(p.ordem, {{"pis", "pis"}, {"name", "name"}, {"admission", "admission"}, {"category", "category"}});
  // The column names equal the keys, and Coluna has already refused any other key, so everything
  // else falls to Categoria.
  const OrdemTrabalhadores ordem = chave == "pis"         ? OrdemTrabalhadores::Pis
                                   : chave == "name"      ? OrdemTrabalhadores::Nome
                                   : chave == "admission" ? OrdemTrabalhadores::Admissao
                                                          : OrdemTrabalhadores::Categoria;
  TRelTrabalhadores rel(global::SessaoAtual(), inscricoes, todas);
  TResposta r;
  // The employers are always ordered by company name; --order chooses only the order of the
  // workers.
  r.situacao = rel.Montar(ordem, OrdemEmpresas::RazaoSocial, p.emissao);
  if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  return r;
}

TResposta Empresas(TPedido& p) {
  SemSobra(p.args);
  Coluna(p.ordem, {});
  TRelEmpresas rel(global::SessaoAtual());
  TResposta r;
  r.situacao = rel.Montar(p.emissao);
  if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  return r;
}

TResposta AlteracoesCadastrais(TPedido& p) {
  SemSobra(p.args);
  Coluna(p.ordem, {});
  TRelAlteracaoCadastral rel(global::SessaoAtual());
  TResposta r;
  r.situacao = rel.Montar(p.emissao);
  if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  return r;
}

TResposta OcorrenciasSaldo(TPedido& p) {
  const auto vinculo = TirarOpcao(p.args, "--link");
  SemSobra(p.args);
  Coluna(p.ordem, {});
  std::optional<TChaveVinculo> chave;
  if (vinculo) {
    std::string erro;
    chave = LerVinculo(*vinculo, erro);
    if (!chave) throw EUso(erro);
  }
  TRelOcorrenciaSaldo rel(global::SessaoAtual());
  TResposta r;
  r.situacao = rel.Montar(chave, p.emissao);
  if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  return r;
}

TResposta SaldoEmpresa(TPedido& p) {
  const auto texto = TirarOpcao(p.args, "--employer");
  SemSobra(p.args);
  std::string erro;
  // If --employer is given but unreadable, the parser's own error is shown; if it is missing, the
  // option's syntax is shown.
  const auto empresa = texto ? LerEmpresa(*texto, erro) : std::nullopt;
  if (!empresa) throw EUso(texto ? erro : "informe --employer " + std::string(SintaxeEmpresa));
  const TOrdemSaldos ordem = p.ordem ? Ordem(*p.ordem, TRelSaldoEmpresa::Ordens()) : TOrdemSaldos{};
  TRelSaldoEmpresa rel(global::SessaoAtual());
  TResposta r;
  r.situacao = rel.Montar(empresa->TipoInscricao, empresa->Inscricao, ordem, p.emissao);
  if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  return r;
}

TResposta SaldoTrabalhador(TPedido& p) {
  const auto texto = TirarOpcao(p.args, "--link");
  const auto numero = TirarOpcao(p.args, "--bank-worker");
  SemSobra(p.args);
  std::string erro;
  const auto vinculo = texto ? LerVinculo(*texto, erro) : std::nullopt;
  if (!vinculo) throw EUso(texto ? erro : "informe --link " + std::string(SintaxeVinculo));
  // At most 18 digits, so stoll below always fits a signed 64-bit value, whose maximum has 19
  // digits.
  if (numero && (numero->empty() || !U::SoDigitos(*numero) || numero->size() > 18))
    throw EUso("número do trabalhador na TORVI inválido: " + *numero);
  Coluna(p.ordem, {});
  TIbxUtils& sessao = global::SessaoAtual();
  TContaSaldoTrabalhador conta(sessao);
  conta.CarregaRelacionados = false;
  conta.DefinirChave(*vinculo);
  TResposta r;
  // A load failure leaves codigoErro empty, so ComandoReport reports CodigoErroBanco.
  if (!conta.CarregarPorVinculo({0, 1, 2, 3})) {
    r.situacao = SituacaoRelatorio::ErroBanco;
    return r;
  }
  // With --bank-worker, that specific account of the link must exist; without it, any account of
  // the link is enough.
  const bool achada = numero ? conta.LocalizarConta(*vinculo, std::stoll(*numero)) : conta.TemRegistro();
  // The situation is still SemDados here, so the answer is RE0086.
  if (!achada) return r;
  TEmpresa empresa(sessao);
  // The company is loaded only for its name on the report.
  if (!empresa.Carregar(vinculo->TipoInscricao, vinculo->Inscricao)) {
    r.situacao = SituacaoRelatorio::ErroBanco;
    return r;
  }
  // Laid out directly from the account data, without a Montar step that could answer SemDados.
  r.relatorio = TRelSaldoTrabalhador::Montar(TDadosSaldoTrabalhador::De(conta, empresa.RazaoSocial), p.emissao);
  r.situacao = SituacaoRelatorio::Pronto;
  return r;
}

TResposta ArquivoEnviado(TPedido& p) {
  const auto arquivo = TirarOpcao(p.args, "--file");
  std::vector<int64_t> inscricoes;
  for (const auto& i : TirarTodas(p.args, "--inscription")) {
    // Refused here, before LerInscricao sees an empty text.
    if (i.empty()) throw EUso("inscrição vazia em --inscription");
    inscricoes.push_back(LerInscricao(i));
  }
  SemSobra(p.args);
  // The identifier must still contain something after trimming, though Montar receives it
  // untrimmed.
  if (!arquivo || texto::Aparar(*arquivo).empty()) throw EUso("informe --file IDENTIFICADOR");
  std::optional<TOrdemArquivoEnviado> ordem;
  if (p.ordem) {
    const auto [empresas, trabalhadores] = PartesOrdem(*p.ordem);
    // Created even when both parts are empty (for example "--order ,"), which leaves both orders
    // at their defaults.
    ordem.emplace();
    if (!empresas.empty()) ordem->empresas = Ordem(empresas, TRelArquivosEnviados::OrdensEmpresas());
    if (!trabalhadores.empty())
      ordem->trabalhadores = Ordem(trabalhadores, TRelArquivosEnviados::OrdensTrabalhadores());
  }
  TRelArquivosEnviados rel(global::SessaoAtual());
  TResposta r;
  r.situacao = rel.Montar(*arquivo, inscricoes, ordem, p.emissao);
  // For file types 6 and 7, an empty result is told with the report's own text rather than RE0086.
  if (rel.TipoArquivo() == 6 || rel.TipoArquivo() == 7) r.textoVazio = TRelArquivosEnviados::SemDadosSolicitacao;
  if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  return r;
}

TResposta OcorrenciasChave(TPedido& p) {
  const auto arquivo = TirarOpcao(p.args, "--file");
  auto linhas = [&](const std::string& opcao) {
    std::vector<int> r;
    for (const auto& l : TirarTodas(p.args, opcao)) {
      // At most 9 digits, so stoi always fits an int; an empty text, a sign or a tenth digit is
      // refused.
      if (l.empty() || l.size() > 9 || !U::SoDigitos(l)) throw EUso("linha inválida: " + l);
      r.push_back(std::stoi(l));
    }
    return r;
  };
  const auto empresas = linhas("--company-line");
  const auto trabalhadores = linhas("--worker-line");
  SemSobra(p.args);
  if (!arquivo || texto::Aparar(*arquivo).empty()) throw EUso("informe --file IDENTIFICADOR");
  // A worker line only has meaning inside the company whose line is also given.
  if (!trabalhadores.empty() && empresas.empty()) throw EUso("--worker-line pede a --company-line da empresa");
  // A default order is used when --order is absent; only the parts that are given replace it.
  TOrdemOcorrenciaChave ordem;
  if (p.ordem) {
    const auto [deEmpresas, deTrabalhadores] = PartesOrdem(*p.ordem);
    if (!deEmpresas.empty()) ordem.empresas = Ordem(deEmpresas, TRelOcorrenciaChaveIdentificacao::OrdensEmpresas());
    if (!deTrabalhadores.empty())
      ordem.trabalhadores = Ordem(deTrabalhadores, TRelOcorrenciaChaveIdentificacao::OrdensTrabalhadores());
  }
  TRelOcorrenciaChaveIdentificacao rel(global::SessaoAtual());
  TResposta r;
  r.situacao = rel.Montar(*arquivo, empresas, trabalhadores, ordem, p.emissao);
  if (r.situacao == SituacaoRelatorio::Pronto) r.relatorio = std::move(rel.Relatorio());
  return r;
}

// One entry of the report table: nome is matched against the command's first argument, uso is
// printed in usage messages, and montar builds the answer.
struct TTipoRelatorio {
  const char* nome;
  const char* uso;
  TResposta (*montar)(TPedido&);
};

const std::vector<TTipoRelatorio>& Tipos() {
  // A function-local static, built on first use and shared by both lookup and usage.
  static const std::vector<TTipoRelatorio> tipos = {
      {"guide", "guide (--barcode LINHA... | --file IDENTIFICADOR) [--order inscription|name|barcode[:desc]]", Guia},
      {"receipt",
       "receipt (--barcode LINHA [--worker PIS,DDMMAAAA,CAT]... | --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA) "
       "[--order pis|name|admission|category[:desc]]",
       Recibo},
      {"inconsistencies", "inconsistencies --kind 1..5", Inconsistencias},
      {"workers", "workers (--all | --employer TIPO,INSCRICAO...) --order pis|name|admission|category", Trabalhadores},
      {"companies", "companies", Empresas},
      {"cadastral-changes", "cadastral-changes", AlteracoesCadastrais},
      {"sent-file",
       "sent-file --file IDENTIFICADOR [--inscription N]... "
       "[--order inscription|name|total|barcode[:desc][,pis|name|admission|value[:desc]]]",
       ArquivoEnviado},
      {"key-occurrences",
       "key-occurrences --file IDENTIFICADOR [--company-line N]... [--worker-line N]... "
       "[--order inscription|name|identifier[:desc][,pis|name|admission|category[:desc]]]",
       OcorrenciasChave},
      {"company-balance", "company-balance --employer TIPO,INSCRICAO [--order pis|name|admission|balance[:desc]]",
       SaldoEmpresa},
      {"worker-balance", "worker-balance --link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA [--bank-worker N]",
       SaldoTrabalhador},
      {"balance-occurrences", "balance-occurrences [--link TIPO,INSCRICAO,PIS,CATEGORIA,DDMMAAAA]", OcorrenciasSaldo},
  };
  return tipos;
}

// Prints the reason (if any), the general syntax and then each report's own syntax, and always
// answers the usage-error status.
int Uso(const std::string& motivo) {
  if (!motivo.empty()) std::cerr << motivo << "\n";
  std::cerr << "Uso: tuvo-cli report NOME [seleção] [--order CHAVE] [--at \"DD/MM/AAAA HH:MM:SS\"] --pdf ARQUIVO\n";
  for (const auto& t : Tipos()) std::cerr << "  " << t.uso << "\n";
  return SaidaErro;
}

// "DD/MM/YYYY HH:MM:SS".
std::optional<TDataHora> LerMomento(const std::string& texto) {
  // Trimmed, then split on one blank into a date and a time; extra blanks give more than two parts
  // and are refused.
  const auto partes = texto::Dividir(texto::Aparar(texto), ' ');
  if (partes.size() != 2) return std::nullopt;
  const auto dia = datas::LerDDMMAAAA(partes[0]);
  const auto hms = texto::Dividir(partes[1], ':');
  if (!dia || hms.size() != 3) return std::nullopt;
  int v[3];
  for (size_t i = 0; i < 3; ++i) {
    // Each part must be exactly two digits, so 9:05:00 is refused even though it is a valid time.
    if (hms[i].size() != 2 || !U::SoDigitos(hms[i])) return std::nullopt;
    v[i] = std::stoi(hms[i]);
  }
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) return std::nullopt;
  // The day's value plus the encoded time of day gives the moment.
  return *dia + datas::CodificarHora(v[0], v[1], v[2]);
}

// Set only by the SIGINT handler and read by the report builder and the PDF writer; atomic because
// a signal handler writes it.
std::atomic<bool> gCancelar{false};
extern "C" void AoInterromperRelatorio(int) { gCancelar = true; }

// Ctrl+C asks the report to stop for as long as this lives: the building of the
// listing and the writing of its pages look at gCancelar; the previous
// disposition comes back at the end. Nested captures restore each other.
class TCapturaCtrlC {
 public:
  // std::signal returns the disposition it replaced, which the destructor puts back. A nested
  // capture therefore restores the outer one, which in turn restores the original.
  TCapturaCtrlC() : anterior_(std::signal(SIGINT, AoInterromperRelatorio)) {}
  ~TCapturaCtrlC() { std::signal(SIGINT, anterior_); }
  TCapturaCtrlC(const TCapturaCtrlC&) = delete;
  TCapturaCtrlC& operator=(const TCapturaCtrlC&) = delete;

 private:
  void (*anterior_)(int);
};

// The offscreen platform, a private runtime folder and Qt's own diagnostics
// dropped, so that standard error holds only this program's messages.
std::unique_ptr<QGuiApplication> IniciarQt() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A name in the shared temporary folder anyone could have taken first: used
  // only when it is this user's private folder (made 0700), else refused.
  const fs::path runtime = fs::temp_directory_path() / ("tuvo-cli-runtime-" + std::to_string(::geteuid()));
  TPastaPrivada::Garantir(runtime, runtime);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // Qt keeps references to argc and argv for the application's lifetime, so they have static
  // storage rather than living on this function's stack.
  static int argc = 1;
  static char nome[] = "tuvo-cli";
  static char* argv[] = {nome, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

// Takes the report by value and consumes it. paginas is written only on success, and the answer is
// an exit status.
static int GravarRelatorioPdf(TRelatorio relatorio, const std::filesystem::path& pdf, int& paginas) {
  auto app = IniciarQt();
  const relatorios::TDocumentoRelatorio documento(std::move(relatorio));
  std::string erro;
  // Created after Qt is started, so Ctrl+C during page writing sets gCancelar and the writer stops
  // between pages.
  const TCapturaCtrlC captura;
  relatorios::ResultadoPdf gravado;
  try {
    gravado = relatorios::TSaidaPdf::Gravar(documento, pdf, erro, &gCancelar);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return SaidaErro;
  }
  // A cancel that arrives after the last page was written still counts: the finished file is
  // removed, so a cancelled run leaves no FILE.
  if (gravado == relatorios::ResultadoPdf::Cancelado || gCancelar) {
    std::error_code ec;
    if (gravado == relatorios::ResultadoPdf::Gravado) fs::remove(pdf, ec);
    std::cerr << "Cancelado.\n";
    return SaidaCancelado;
  }
  if (gravado == relatorios::ResultadoPdf::Erro) {
    std::cerr << erro << "\n";
    return SaidaErro;
  }
  paginas = documento.Paginas();
  return SaidaOk;
}

// Used by the mark command's --pdf: it lays out the inconsistency listing of a file type at the
// current moment and writes it, answering true only when the PDF was written.
bool GravarInconsistenciasPdf(int tipoArquivo, const std::filesystem::path& pdf) {
  TIbxUtils& sessao = global::SessaoAtual();
  TEmissao emissao = TEmissao::Agora(sessao);
  SituacaoRelatorio situacao;
  std::optional<TRelatorio> relatorio;
  if (tipoArquivo == 3) {
    TRelInconsistenciaFechamento rel(sessao);
    situacao = rel.Montar(emissao);
    if (situacao == SituacaoRelatorio::Pronto) relatorio = std::move(rel.Relatorio());
  } else {
    TRelInconsistencia rel(sessao);
    situacao = rel.Montar(tipoArquivo, emissao);
    if (situacao == SituacaoRelatorio::Pronto) relatorio = std::move(rel.Relatorio());
  }
  if (!relatorio) {
    // 0144 for a database failure, RE0086 when there is nothing to list; the page count is not
    // shown.
    std::cerr << (situacao == SituacaoRelatorio::ErroBanco ? "0144" : "RE0086")
              << ": o relatório de inconsistências não foi gravado\n";
    return false;
  }
  int paginas = 0;
  return GravarRelatorioPdf(std::move(*relatorio), pdf, paginas) == SaidaOk;
}

int ComandoReport(TOpcoes& o) {
  auto& args = o.argumentos;
  if (args.empty()) return Uso("");
  const std::string nome = args.front();
  args.erase(args.begin());
  const TTipoRelatorio* tipo = nullptr;
  // The report name is removed before option parsing, so it cannot be mistaken for a leftover
  // argument.
  for (const auto& t : Tipos())
    if (nome == t.nome) tipo = &t;
  if (!tipo) return Uso("Relatório desconhecido: " + nome);

  TPedido pedido;
  std::optional<std::string> pdf;
  std::optional<std::string> momento;
  try {
    // TirarOpcao raises runtime_error when an option has no value, which is turned into a usage
    // message here.
    pdf = TirarOpcao(args, "--pdf");
    momento = TirarOpcao(args, "--at");
    pedido.ordem = TirarOpcao(args, "--order");
  } catch (const std::runtime_error& e) {
    return Uso(e.what());
  }
  if (!pdf || texto::Aparar(*pdf).empty()) return Uso("Falta --pdf ARQUIVO");
  // A link at the name is refused before anything is done: never written
  // through nor replaced.
  if (std::error_code ec; fs::is_symlink(fs::absolute(*pdf), ec)) {
    std::cerr << TArquivoSaida::Recusa(fs::absolute(*pdf), true).value_or("") << "\n";
    return SaidaRecusado;
  }
  std::optional<TDataHora> instante = datas::Agora();
  // --at replaces the current time; an unreadable text leaves instante empty and is a usage error.
  if (momento && !(instante = LerMomento(*momento))) return Uso("Momento inválido em --at: " + *momento);
  pedido.args = args;

  if (!AbrirPrograma(o)) return SaidaErro;
  TIbxUtils& sessao = global::SessaoAtual();
  // Every message of the report on standard error: standard output holds the
  // page count alone.
  TMensageiroCli mensageiro(std::cerr, std::cerr, TMensageiroCli::RespostaDaOpcao(o.resposta));
  TMensagensCatalogo utilitarios(sessao, mensageiro);
  pedido.emissao.momento = *instante;
  pedido.emissao.versao = utilitarios.VersaoSistema(true);

  // Ctrl+C from here on cancels: after the listing is built, or between two
  // pages of the PDF.
  gCancelar = false;
  const TCapturaCtrlC captura;
  TResposta resposta;
  try {
    // Only EUso is caught here; other exceptions from a builder propagate to the caller.
    resposta = tipo->montar(pedido);
  } catch (const EUso& e) {
    // The report's own syntax comes first, then the reason and the general usage.
    std::cerr << "tuvo-cli report " << tipo->uso << "\n";
    return Uso(e.what());
  }
  // A test's stop point: the listing laid out, its PDF not begun.
  PontoDeParada("relatorio-montado");
  if (gCancelar) {
    std::cerr << "Cancelado.\n";
    return SaidaCancelado;
  }
  if (resposta.situacao == SituacaoRelatorio::ErroBanco) {
    utilitarios.ExibirMensagemSimples(resposta.codigoErro.empty() ? CodigoErroBanco : resposta.codigoErro);
    return SaidaErro;
  }
  // A Pronto situation without a report is also treated as nothing to print, so the PDF step
  // always has a report.
  if (resposta.situacao == SituacaoRelatorio::SemDados || !resposta.relatorio) {
    if (!resposta.textoVazio.empty())
      mensageiro.CaixaSistema(resposta.textoVazio, ui::TituloAplicacao, ui::IconeSistema::Informacao);
    else
      utilitarios.ExibirMensagemSimples(resposta.codigoVazio, ui::TipoMensagem::Informacao);
    return SaidaRecusado;
  }

  int paginas = 0;
  // Every failure of the write, including a cancel, returns before the page count is printed.
  if (const int rc = GravarRelatorioPdf(std::move(*resposta.relatorio), *pdf, paginas); rc != SaidaOk) return rc;
  std::cout << paginas << "\n";
  // Written after the page count so that standard output holds only the count.
  for (const auto& s : resposta.sinalizados) std::cerr << s << "\n";
  return resposta.sinalizados.empty() ? SaidaOk : SaidaRecusado;
}

}  // namespace tuvo::cli
