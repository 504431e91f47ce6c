/*
 * Holds the KEY=VALUE keys the responsible, employer and worker commands accept, and reads those
 * arguments into ordered pairs. It also maps a form flow's outcome to printed output and an exit
 * status. The key tables are built once on first use and returned by reference. NomesChaves turns
 * a table into the list of permitted names that LerValoresChave checks each argument against.
 */
#include "CadastroCli.h"

#include <algorithm>
#include <iostream>

#include "Argumentos.h"
#include "Cli.h"

namespace tuvo::cli {

namespace {

// The responsible's or a company's keys: those they share, then `proprias`.
std::vector<TChaveCadastro> ChavesEstabelecimento(std::initializer_list<TChaveCadastro> proprias) {
  // These ten come first in both the responsible's and the employer's tables, so both field orders
  // begin the same way.
  std::vector<TChaveCadastro> chaves = {{"type", "tipo de inscrição: 1 CNPJ, 2 CEI"},
                                        {"inscription", "CNPJ ou CEI (com ou sem máscara)"},
                                        {"name", "razão social"},
                                        {"street", "logradouro"},
                                        {"district", "bairro"},
                                        {"cep", "CEP (com ou sem máscara)"},
                                        {"city", "município"},
                                        {"uf", "UF"},
                                        {"ddd", "DDD do telefone"},
                                        {"phone", "telefone"}};
  // The command's own keys are appended after the shared ones, in the order given.
  chaves.insert(chaves.end(), proprias);
  return chaves;
}

}  // namespace

const std::vector<TChaveCadastro>& ChavesResponsavel() {
  // A function-local static is built on the first call and is the same vector on every later call,
  // so the returned reference stays valid for the whole run.
  static const std::vector<TChaveCadastro> chaves =
      ChavesEstabelecimento({{"contact", "nome do contato"}, {"email", "e-mail do contato"}});
  return chaves;
}

const std::vector<TChaveCadastro>& ChavesEmpresa() {
  static const std::vector<TChaveCadastro> chaves = ChavesEstabelecimento(
      {{"cnae", "CNAE"}, {"fpas", "código FPAS"}, {"simples", "indicador de opção pelo SIMPLES"}});
  return chaves;
}

const std::vector<TChaveCadastro>& ChavesTrabalhador() {
  static const std::vector<TChaveCadastro> chaves = {
      {"pis", "PIS/PASEP (com ou sem máscara)"},
      {"category", "categoria do trabalhador"},
      {"name", "nome do trabalhador"},
      {"sex", "sexo"},
      {"education", "grau de instrução"},
      {"cpf", "CPF (com ou sem máscara)"},
      {"cbo", "CBO"},
      {"ctps", "número da CTPS"},
      {"serie", "série da CTPS"},
      {"birth", "data de nascimento (DD/MM/AAAA)"},
      {"admission", "data de admissão (DD/MM/AAAA)"},
      {"option", "data de opção (DD/MM/AAAA)"},
      {"movement", "código de movimentação"},
      {"movement-date", "data de movimentação (DD/MM/AAAA)"},
      {"notice", "aviso prévio"},
      {"notice-date", "data do aviso prévio (DD/MM/AAAA)"},
      {"hours", "horas semanais"},
      {"withdrawal", "código de saque"},
      {"ddd", "DDD do telefone"},
      {"phone", "telefone"},
      {"dissidio-date", "data do dissídio (DD/MM/AAAA)"},
      {"dissidio-value", "valor do dissídio"},
      {"rem-previous", "remuneração do mês anterior à rescisão"},
      {"rem-rescission", "remuneração do mês da rescisão"},
      {"rem-notice", "remuneração do aviso prévio indenizado"},
      {"alimony", "pensão alimentícia"},
      {"alimony-value", "valor ou percentual da pensão alimentícia"},
      {"employer-balance", "saldo para fins rescisórios informado pelo empregador"},
      {"agency", "agência"},
      {"bank", "banco"},
      {"account", "conta"},
      {"taker-type", "tipo de inscrição do tomador: 1 CNPJ, 2 CEI"},
      {"taker-inscription", "inscrição do tomador (com ou sem máscara)"}};
  return chaves;
}

// Keeps the table's order.
std::vector<std::string> NomesChaves(const std::vector<TChaveCadastro>& chaves) {
  std::vector<std::string> nomes;
  for (const auto& c : chaves) nomes.emplace_back(c.nome);
  return nomes;
}

bool LerValoresChave(const std::vector<std::string>& args, const std::vector<std::string>& permitidas,
                     TValoresChave& valores, const std::string& uso) {
  for (const auto& a : args) {
    // The split is at the first '=', so a value may itself hold '=' and "name=" gives an empty
    // value.
    const auto igual = a.find('=');
    const std::string chave = igual == std::string::npos ? a : a.substr(0, igual);
    if (igual == std::string::npos) {
      // An argument without '=' stops the reading at once; pairs already appended stay in valores.
      std::cerr << "argumento desconhecido: " << a << "\n" << uso << "\n";
      return false;
    }
    // A key may appear more than once; each occurrence is appended in turn, with no merging.
    if (std::find(permitidas.begin(), permitidas.end(), chave) == permitidas.end()) {
      std::cerr << "chave desconhecida: " << chave << "\n" << uso << "\n";
      return false;
    }
    // Numbers copied with their mask (CNPJ, CEI, PIS, CPF, CEP) are read as their
    // digits; anything else is left as typed for the form's rules to refuse.
    const bool mascarado =
        chave == "inscription" || chave == "taker-inscription" || chave == "pis" || chave == "cpf" || chave == "cep";
    // SemMascara only strips, so a masked value it cannot read reaches the form trimmed but
    // otherwise as typed, and is not refused here.
    valores.emplace_back(chave, mascarado ? SemMascara(a.substr(igual + 1)) : a.substr(igual + 1));
  }
  return true;
}

int SaidaFormulario(const TResultadoFormulario& r) {
  switch (r.desfecho) {
    case DesfechoFormulario::Feito:
      std::cout << r.codigo << "\n";
      return SaidaOk;
    case DesfechoFormulario::Recusado:
      // A refusal without a field prints the code alone, with no trailing tab.
      std::cout << r.codigo << (r.campo.empty() ? "" : "\t" + r.campo) << "\n";
      return SaidaRecusado;
    case DesfechoFormulario::NaoConfirmado:
      std::cout << r.codigo << "\n";
      return SaidaRecusado;
    case DesfechoFormulario::FalhaBanco:
      std::cout << r.codigo << "\n";
      return SaidaErro;
    // A concurrency outcome counts as a refusal, like an unconfirmed question.
    case DesfechoFormulario::Concorrencia:
      std::cout << r.codigo << "\n";
      return SaidaRecusado;
  }
  // Reached only for a value outside the listed outcomes.
  return SaidaErro;
}

}  // namespace tuvo::cli
