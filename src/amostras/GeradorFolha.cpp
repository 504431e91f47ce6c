/*
 * Generates a synthetic payroll file of employers and their workers' terminations. The file has a
 * "00" header about the first employer; then, for each employer, a "10" line, each worker's "40"
 * line with optional complement lines; and finally a "90" trailer. Every line is 360 characters
 * ending in "*". Values are drawn from a TAleatorio seeded by the options, using fixed reference
 * tables and check-digit rules so identifiers validate. Lines are kept grouped per worker block
 * and per employer while Plantar alters or inserts them for each requested fault. Only then are
 * they flattened, so every fault is reported at its final 1-based line. TFolhaGerada turns the
 * lines into text or a file.
 */
#include "amostras/GeradorFolha.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <stdexcept>

#include "amostras/Aleatorio.h"
#include "base/Texto.h"
#include "calculation/CalendarioBancario.h"
#include "files/Arquivo.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

namespace {

using A = TArquivo;
using U = TUtilitarios;

// A text field as the file's bytes (Windows-1252): these samples are files
// of other systems, laid out byte by byte.
std::string TextoArquivo(const std::string& t, int n) { return texto::Utf8ParaWin1252(A::EscreverTexto(t, n)); }

// ------------------------------------------------------------ reference data
// Codes of the delivered reference tables (db/ref); a test checks that each
// one is there.

struct TCidade {
  const char* municipio;
  const char* uf;
  const char* cep;
  int ddd;  // written with four digits
};
// Each employer points at one of these cities, so CEP, municipality, UF and DDD always come as a
// consistent set.
const TCidade kCidades[] = {
    {"SAO PAULO", "SP", "01310100", 11},      {"CAMPINAS", "SP", "13015000", 19},
    {"BELO HORIZONTE", "MG", "30130010", 31}, {"CURITIBA", "PR", "80010000", 41},
    {"PORTO ALEGRE", "RS", "90010000", 51},   {"RECIFE", "PE", "50010000", 81},
    {"SALVADOR", "BA", "40010000", 71},       {"FORTALEZA", "CE", "60010000", 85},
    {"GOIANIA", "GO", "74010000", 62},        {"BRASILIA", "DF", "70040000", 61},
};
const char* const kRuas[] = {"RUA DAS PALMEIRAS",  "AVENIDA BRASIL",        "RUA SETE DE SETEMBRO",
                             "RUA XV DE NOVEMBRO", "AVENIDA PAULISTA",      "RUA DA CONSOLACAO",
                             "RUA AUGUSTA",        "AVENIDA RIO BRANCO",    "RUA BARAO DO RIO BRANCO",
                             "RUA DOS ANDRADAS",   "AVENIDA GETULIO VARGAS"};
const char* const kBairros[] = {"CENTRO",   "JARDIM AMERICA", "VILA NOVA",  "BOA VISTA",
                                "SAO JOSE", "SANTA CRUZ",     "BELA VISTA", "LIBERDADE"};
const char* const kPrenomes[] = {"ANA",      "MARIA",    "JOSE",  "JOAO",    "ANTONIO", "FRANCISCO", "CARLOS",
                                 "PAULO",    "PEDRO",    "LUCAS", "LUIZ",    "MARCOS",  "GABRIEL",   "RAFAEL",
                                 "DANIEL",   "MARCELO",  "BRUNO", "EDUARDO", "FELIPE",  "JULIANA",   "MARCIA",
                                 "FERNANDA", "PATRICIA", "ALINE", "SANDRA",  "CAMILA",  "AMANDA",    "BRUNA",
                                 "JESSICA",  "LETICIA",  "JULIA", "LUCIANA", "VANESSA", "MARIANA",   "BEATRIZ"};
const char* const kSobrenomes[] = {
    "SILVA",   "SANTOS",  "OLIVEIRA", "SOUZA",   "RODRIGUES",  "FERREIRA",  "ALVES",   "PEREIRA", "LIMA",
    "GOMES",   "COSTA",   "RIBEIRO",  "MARTINS", "CARVALHO",   "ALMEIDA",   "LOPES",   "SOARES",  "FERNANDES",
    "VIEIRA",  "BARBOSA", "ROCHA",    "DIAS",    "NASCIMENTO", "ANDRADE",   "MOREIRA", "NUNES",   "MARQUES",
    "MACHADO", "MENDES",  "FREITAS",  "CARDOSO", "RAMOS",      "GONCALVES", "SANTANA", "TEIXEIRA"};
const char* const kRamos[] = {"COMERCIO",  "INDUSTRIA",   "SERVICOS",   "TRANSPORTES",
                              "ALIMENTOS", "CONSTRUCOES", "TECNOLOGIA", "DISTRIBUIDORA"};
const char* const kCnaes[] = {"4711302", "4712100", "5611201", "4120400", "6201501",
                              "8211300", "4930202", "1091101", "4781400", "8599604"};
const char* const kCnaeDomestico = "9700500";
const char* const kFpas[] = {"515", "507", "566"};
const char* const kFpasDomestico = "868";
// Occupation codes, written with six digits.
const int kCbos[] = {411005, 411010, 421125, 514320, 521110, 622020, 715210,
                     782510, 252105, 317110, 354705, 513205, 414105, 422105};
const char* const kCboDomestico = "005121";
const char* const kBancos[] = {"001", "104", "237", "341", "033"};
const int kHoras[] = {44, 40, 36, 30, 20};

// Allowed withdrawal code / movement code / category combinations.
struct TCombinacao {
  const char* saque;
  const char* movimentacao;
  int categoria;
};
// Gerar filters this table by the worker's category and draws one entry. Every category it
// produces (1, 3, 4, 5, 6, 7) has at least one entry, so the filtered list is never empty.
const TCombinacao kCombinacoes[] = {
    {"01", "I1", 1}, {"02", "I2", 1}, {"03", "L", 1},  {"04", "I3", 1}, {"07", "I5", 1}, {"01", "I1", 3},
    {"02", "I2", 3}, {"03", "L", 3},  {"04", "I3", 3}, {"07", "I5", 3}, {"01", "I1", 4}, {"02", "I2", 4},
    {"03", "L", 4},  {"04", "I3", 4}, {"07", "I5", 4}, {"07", "I6", 4}, {"01", "I1", 5}, {"03", "L", 5},
    {"04", "L", 5},  {"01", "I4", 6}, {"02", "I2", 6}, {"03", "L", 6},  {"04", "I3", 6}, {"07", "I5", 6},
    {"01", "I1", 7}, {"02", "I2", 7}, {"03", "L", 7},  {"04", "I3", 7}, {"07", "I5", 7},
};

// ------------------------------------------------------------------- dates

TDataHora D(int ano, int mes, int dia) { return datas::CodificarData(ano, mes, dia); }

// Months numbered from January of the year 0, so that a range of months is a
// range of integers to draw from.
constexpr std::chrono::year_month kMesZero{std::chrono::year{0}, std::chrono::January};

// March 2020 gives 2020 * 12 + 2 = 24242, and Competencia(24242) gives back "202003".
int MesNumero(TDataHora d) {
  const TDataCivil c = datas::DecodificarData(d);
  return static_cast<int>((std::chrono::year{c.ano} / c.mes - kMesZero).count());
}

// "yyyymm" of a numbered month.
std::string Competencia(int mesNumero) {
  const std::chrono::year_month m = kMesZero + std::chrono::months{mesNumero};
  return std::to_string(static_cast<int>(m.year())) + A::EscreverNumero(static_cast<unsigned>(m.month()), 2);
}

// ------------------------------------------------------- numbers and names

std::string Zeros(int64_t v, int largura) { return A::EscreverNumero(v, largura); }

// Builds an eight-digit root with branch 0001 and then searches 00..99 for the check digits
// ValidarCNPJ accepts. For example, root 12345678 gives a base of 12345678000100. Bases already in
// usados are redrawn, so no two CNPJs share a root; this includes the service-taker CNPJs, which
// share the set.
std::string Cnpj(TAleatorio& rnd, std::set<int64_t>& usados) {
  for (;;) {
    const int64_t raiz = rnd.Entre(10000000, 99999999);
    const int64_t base = (raiz * 10000 + 1) * 100;
    if (usados.count(base)) continue;
    for (int dv = 0; dv < 100; ++dv)
      if (U::ValidarCNPJ(base + dv)) {
        usados.insert(base);
        return Zeros(base + dv, 14);
      }
  }
}

// Draws a number, shifts it left one digit, and tries each last digit until ValidarCEI accepts;
// the result is zero-filled to 14 characters.
std::string Cei(TAleatorio& rnd, std::set<int64_t>& usados) {
  for (;;) {
    const int64_t base = rnd.Entre(1000000000, 99999999999) * 10;
    if (usados.count(base)) continue;
    for (int dv = 0; dv < 10; ++dv)
      if (U::ValidarCEI(base + dv)) {
        usados.insert(base);
        return Zeros(base + dv, 14);
      }
  }
}

// The name is one or two first names followed by two surnames, all from the fixed lists.
std::string NomePessoa(TAleatorio& rnd) {
  std::string nome = rnd.Um(kPrenomes);
  if (rnd.UmEm(3)) nome += std::string(" ") + rnd.Um(kPrenomes);
  nome += std::string(" ") + rnd.Um(kSobrenomes);
  nome += std::string(" ") + rnd.Um(kSobrenomes);
  return nome;
}

std::string Telefone(TAleatorio& rnd) { return std::to_string(rnd.Entre(30000000, 39999999)); }

std::string Endereco(TAleatorio& rnd) { return std::string(rnd.Um(kRuas)) + " " + std::to_string(rnd.Entre(1, 2999)); }

// Digits with no character repeated throughout (CTPS and series rules).
std::string DigitosVariados(TAleatorio& rnd, int64_t de, int64_t ate, int largura) {
  for (;;) {
    std::string s = Zeros(rnd.Entre(de, ate), largura);
    if (!U::MesmoCaractere(s)) return s;
  }
}

// --------------------------------------------------------------- records

std::string Substituir(std::string linha, int inicio, const std::string& texto) {
  // inicio is a 1-based column, and texto.size() characters are overwritten: Substituir(l, 4, x)
  // starts at index 3.
  return linha.replace(static_cast<size_t>(inicio - 1), texto.size(), texto);
}

struct TEmpresaDados {
  int tipo = 1;
  std::string inscricao;  // 14 digits
  std::string nome;
  std::string rua, bairro;
  const TCidade* cidade = nullptr;
  std::string telefone;
  std::string cnae;
  int simples = 1;
  std::string fpas;
};

// Payment date lands at column 292 (2 + 51 + 1 + 1 + 14 + 30 + 20 + 50 + 20 + 8 + 20 + 2 + 4 + 8 +
// 60 = 291 characters before it), which PagamentoForaDoEdital overwrites. The contact name and
// e-mail are fixed text.
std::string Registro00(const TEmpresaDados& e, TDataHora pagamento) {
  std::string r =
      "00" + A::EscreverPreenchimento(' ', 51) + "2" + std::to_string(e.tipo) + e.inscricao + TextoArquivo(e.nome, 30) +
      TextoArquivo("ANA SOUZA", 20) + TextoArquivo(e.rua, 50) + TextoArquivo(e.bairro, 20) + e.cidade->cep +
      TextoArquivo(e.cidade->municipio, 20) + TextoArquivo(e.cidade->uf, 2) + Zeros(e.cidade->ddd, 4) + e.telefone +
      TextoArquivo("FOLHA@CONTABIL.COM.BR", 60) + A::EscreverData(pagamento) + A::EscreverPreenchimento(' ', 60) + "*";
  return r;
}

// The inscription starts at column 4, where CnpjInvalido overwrites it.
std::string Registro10(const TEmpresaDados& e) {
  return "10" + std::to_string(e.tipo) + e.inscricao + A::EscreverPreenchimento('0', 36) + TextoArquivo(e.nome, 40) +
         TextoArquivo(e.rua, 50) + TextoArquivo(e.bairro, 20) + e.cidade->cep + TextoArquivo(e.cidade->municipio, 20) +
         TextoArquivo(e.cidade->uf, 2) + Zeros(e.cidade->ddd, 4) + e.telefone + e.cnae + std::to_string(e.simples) +
         e.fpas + A::EscreverPreenchimento(' ', 143) + "*";
}

struct TTrabalhadorDados {
  std::string pis;
  int categoria = 1;
  TDataHora admissao = DataNula, nascimento = DataNula, opcao = DataNula, movimentacao = DataNula;
  std::string nome;
  std::string ctps, serie;
  int sexo = 1;
  int grau = 1;
  int horas = 44;
  std::string cbo;
  const TCombinacao* combinacao = nullptr;
  int aviso = 3;
  TDataHora inicioAviso = DataNula;
  TDataHora dissidio = DataNula;
  double valorDissidio = 0, remuneracaoAnterior = 0, remuneracaoRescisao = 0, valorAviso = 0;
  char pensao = 'N';
  int percentualPensao = 0;  // hundredths of a percent
  double valorPensao = 0;
  std::string cpf = "00000000000";
  std::string banco = "000", agencia = "0000", conta = "0000000000000";
  double saldo = 0;
  int tipoTomador = 0;
  std::string inscricaoTomador = "00000000000000";
  // Complement number (1..3) -> its (competence month number, value) pairs.
  std::vector<std::pair<int, std::vector<std::pair<int, double>>>> complementos;
};

// The PIS starts at column 33, the admission date at 44 and the name at 54. The Plantar faults
// write at these columns. Complement lines share the first 53 columns, so block-wide edits stay
// consistent.
std::string Registro40(const TEmpresaDados& e, const TTrabalhadorDados& t) {
  return "40" + std::to_string(e.tipo) + e.inscricao + std::to_string(t.tipoTomador) + t.inscricaoTomador + t.pis +
         A::EscreverData(t.admissao) + Zeros(t.categoria, 2) + TextoArquivo(t.nome, 70) + t.ctps + t.serie +
         std::to_string(t.sexo) + Zeros(t.grau, 2) + A::EscreverData(t.nascimento) + Zeros(t.horas, 2) +
         TextoArquivo(t.cbo, 6) + A::EscreverData(t.opcao) + TextoArquivo(t.combinacao->movimentacao, 2) +
         A::EscreverData(t.movimentacao) + TextoArquivo(t.combinacao->saque, 3) + std::to_string(t.aviso) +
         A::EscreverData(t.inicioAviso) + "N" + A::EscreverData(t.dissidio) + A::EscreverValor(t.valorDissidio) +
         A::EscreverValor(t.remuneracaoAnterior) + A::EscreverValor(t.remuneracaoRescisao) +
         A::EscreverValor(t.valorAviso) + std::string(1, t.pensao) + Zeros(t.percentualPensao, 5) +
         A::EscreverValor(t.valorPensao) + t.cpf + t.banco + t.agencia + t.conta + A::EscreverValor(t.saldo) +
         A::EscreverPreenchimento(' ', 39) + "*";
}

// The record type is 42 + numero, so complements 1, 2 and 3 become "43", "44" and "45". There are
// always 14 slots: given (competence, value) pairs first, then 21 zeros per empty slot.
std::string Registro4x(const TEmpresaDados& e, const TTrabalhadorDados& t, int numero,
                       const std::vector<std::pair<int, double>>& pares) {
  std::string r = std::to_string(42 + numero) + std::to_string(e.tipo) + e.inscricao + "0" +
                  A::EscreverPreenchimento('0', 14) + t.pis + A::EscreverData(t.admissao) + Zeros(t.categoria, 2);
  for (size_t i = 0; i < 14; ++i) {
    if (i < pares.size())
      r += Competencia(pares[i].first) + A::EscreverValor(pares[i].second);
    else
      r += A::EscreverPreenchimento('0', 21);
  }
  return r + A::EscreverPreenchimento(' ', 12) + "*";
}

std::string Registro90() { return "90" + A::EscreverPreenchimento('9', 51) + A::EscreverPreenchimento(' ', 306) + "*"; }

// ------------------------------------------------------------ file layout

struct TLinha {
  std::string texto;
  std::optional<FalhaFolha> falha;
};
// A block keeps a worker's "40" line together with its complements, so swapping, copying or
// editing a worker moves all of its lines.
struct TBloco {  // a worker's "40" and its complements
  std::vector<TLinha> linhas;
  bool usado = false;  // already carries a fault
};
struct TEmpresaBloco {
  TEmpresaDados dados;
  TLinha linha;
  std::vector<TBloco> trabalhadores;
  // Lines placed after this employer's workers when flattened, used by EmpresaDuplicada.
  std::vector<TLinha> depois;  // lines after its workers (a repeated employer)
  bool usada = false;
};

// Hands out the first worker block not yet marked and marks it, so successive faults fall on
// different workers while any remain.
TBloco& ProximoTrabalhador(std::vector<TEmpresaBloco>& empresas) {
  for (auto& e : empresas)
    for (auto& b : e.trabalhadores)
      if (!b.usado) {
        b.usado = true;
        return b;
      }
  // When every block is used, the first worker is reused and takes an extra fault. This relies on
  // Gerar giving every employer at least one worker.
  return empresas.front().trabalhadores.front();  // more faults than workers: reuse
}

// Used for fields that the "40" line and its complements carry at the same columns (inscription,
// PIS, admission), so the block stays consistent apart from the planted fault.
void ParaTodasAsLinhas(TBloco& b, int inicio, const std::string& texto) {
  for (auto& l : b.linhas) l.texto = Substituir(l.texto, inicio, texto);
}

// Changes a digit while keeping it a digit, so the field stays numeric but its check fails.
char DigitoSeguinte(char c) { return c == '9' ? '0' : static_cast<char>(c + 1); }

void Plantar(FalhaFolha f, std::vector<TEmpresaBloco>& empresas, TLinha& cabecalho, const TOpcoesFolha& o,
             bool& semTrailer) {
  switch (f) {
    // Payment moves to the default date of the month before the edital. For example, edital
    // 2024/01 gives a business day between 22 and 28 December 2023.
    case FalhaFolha::PagamentoForaDoEdital: {
      const std::chrono::year_month anterior = std::chrono::year{o.anoEdital} / o.mesEdital - std::chrono::months{1};
      const TDataHora data = TGeradorFolha::DataPagamentoPadrao(
          static_cast<int>(anterior.year()), static_cast<int>(static_cast<unsigned>(anterior.month())));
      cabecalho.texto = Substituir(cabecalho.texto, 292, A::EscreverData(data));
      cabecalho.falha = f;
      return;
    }
    case FalhaFolha::CnpjInvalido: {
      TEmpresaBloco* alvo = nullptr;
      for (auto& e : empresas)
        if (e.dados.tipo == 1 && (!alvo || (alvo->usada && !e.usada))) alvo = &e;
      if (!alvo) throw std::invalid_argument("bad-cnpj: o arquivo não tem empregador com CNPJ");
      alvo->usada = true;
      std::string inscricao = alvo->dados.inscricao;
      // The block lines get the same altered inscription, so only its check digits are wrong, not
      // the match with its workers.
      inscricao[13] = DigitoSeguinte(inscricao[13]);
      alvo->linha.texto = Substituir(alvo->linha.texto, 4, inscricao);
      alvo->linha.falha = f;
      for (auto& b : alvo->trabalhadores) ParaTodasAsLinhas(b, 4, inscricao);
      return;
    }
    case FalhaFolha::PisInvalido: {
      TBloco& b = ProximoTrabalhador(empresas);
      // Index 32 is column 33, the PIS of the "40" line.
      std::string pis = b.linhas.front().texto.substr(32, 11);
      pis[10] = DigitoSeguinte(pis[10]);
      ParaTodasAsLinhas(b, 33, pis);
      b.linhas.front().falha = f;
      return;
    }
    case FalhaFolha::DataInvalida: {
      TBloco& b = ProximoTrabalhador(empresas);
      // The impossible date is written over the admission field of every line in the block.
      ParaTodasAsLinhas(b, 44, "31022020");
      b.linhas.front().falha = f;
      return;
    }
    case FalhaFolha::NomeAcentuado: {
      TBloco& b = ProximoTrabalhador(empresas);
      // Converted to Windows-1252, so the line carries a non-ASCII byte.
      b.linhas.front().texto = Substituir(b.linhas.front().texto, 54, TextoArquivo("JOSÉ DA SILVA", 70));
      b.linhas.front().falha = f;
      return;
    }
    case FalhaFolha::SemAsterisco: {
      TBloco& b = ProximoTrabalhador(empresas);
      // Index 359 is where the closing "*" of the record sits.
      b.linhas.front().texto[359] = ' ';
      b.linhas.front().falha = f;
      return;
    }
    case FalhaFolha::LinhaCurta: {
      TBloco& b = ProximoTrabalhador(empresas);
      b.linhas.front().texto.resize(300);
      b.linhas.front().falha = f;
      return;
    }
    // PIS numbers ascend within an employer, so swapping two neighbours breaks the order. A pair
    // where neither worker already has a fault is preferred; otherwise any adjacent pair is taken.
    // The !alvo guard keeps the first match found.
    case FalhaFolha::ForaDeOrdem: {
      // Two neighbours without a fault yet, or else any two neighbours.
      TEmpresaBloco* alvo = nullptr;
      size_t j = 0;
      for (const bool soLivres : {true, false}) {
        for (auto& e : empresas)
          for (size_t i = 0; !alvo && i + 1 < e.trabalhadores.size(); ++i)
            if (!soLivres || (!e.trabalhadores[i].usado && !e.trabalhadores[i + 1].usado)) {
              alvo = &e;
              j = i;
            }
        if (alvo) break;
      }
      if (!alvo) throw std::invalid_argument("out-of-order: nenhum empregador tem dois trabalhadores");
      std::swap(alvo->trabalhadores[j], alvo->trabalhadores[j + 1]);
      alvo->trabalhadores[j].usado = alvo->trabalhadores[j + 1].usado = true;
      // The fault is reported on the second line of the swapped pair, the worker whose lower PIS
      // now follows a higher one.
      alvo->trabalhadores[j + 1].linhas.front().falha = f;
      return;
    }
    case FalhaFolha::TrabalhadorDuplicado: {
      TBloco& b = ProximoTrabalhador(empresas);
      // The copy gets its faults cleared and only its "40" line marked. It is inserted right after
      // the original, so the same worker appears twice in a row. The reference b is not used after
      // the insert.
      TBloco copia = b;
      for (auto& l : copia.linhas) l.falha.reset();
      copia.linhas.front().falha = f;
      for (auto& e : empresas)
        for (size_t i = 0; i < e.trabalhadores.size(); ++i)
          if (&e.trabalhadores[i] == &b) {
            e.trabalhadores.insert(e.trabalhadores.begin() + static_cast<long>(i) + 1, std::move(copia));
            return;
          }
      return;
    }
    case FalhaFolha::EmpresaDuplicada: {
      // Targets the first employer not yet used, else the last one. Its "10" line is repeated
      // after its workers, followed by its last worker's lines minus any "50" line planted there.
      TEmpresaBloco* alvo = &empresas.back();
      for (auto& e : empresas)
        if (!e.usada) {
          alvo = &e;
          break;
        }
      alvo->usada = true;
      TLinha copia{alvo->linha.texto, f};
      alvo->depois.push_back(copia);
      for (const auto& l : alvo->trabalhadores.back().linhas)
        if (A::TipoRegistro(l.texto) != 50) alvo->depois.push_back({l.texto, std::nullopt});
      return;
    }
    case FalhaFolha::TipoRegistroInvalido: {
      TBloco& b = ProximoTrabalhador(empresas);
      // A 360-character line with record type "50", a type the generator never writes otherwise,
      // appended to one worker's block.
      b.linhas.push_back({"50" + A::EscreverPreenchimento(' ', 357) + "*", f});
      return;
    }
    case FalhaFolha::SemTrailer:
      semTrailer = true;
      return;
  }
}

}  // namespace

// =================================================================== file

std::string TFolhaGerada::Texto(bool crlf) const {
  // Each line, including the last, is followed by the terminator.
  std::string r;
  for (const auto& l : linhas) {
    r += l;
    r += crlf ? "\r\n" : "\n";
  }
  return r;
}

bool TFolhaGerada::Gravar(const std::filesystem::path& arquivo, bool crlf) const {
  // Binary mode keeps "\n" from being translated, so crlf alone decides the terminator.
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  if (!saida) return false;
  const std::string t = Texto(crlf);
  saida.write(t.data(), static_cast<std::streamsize>(t.size()));
  saida.close();
  // Returns false if the file could not be opened or the write or close failed.
  return !saida.fail();
}

// ============================================================== generator

TDataHora TGeradorFolha::DataPagamentoPadrao(int anoEdital, int mesEdital) {
  // Returns the first day from the 22nd to the 28th that the banking calendar accepts as a
  // business day.
  for (int dia = 22; dia <= 28; ++dia) {
    const TDataHora d = D(anoEdital, mesEdital, dia);
    if (TCalendarioBancario::DiaUtil(d)) return d;
  }
  return D(anoEdital, mesEdital, 22);  // not reached: a week has five weekdays
}

TFolhaGerada TGeradorFolha::Gerar(const TOpcoesFolha& o) {
  if (o.empresas < 1) throw std::invalid_argument("É preciso pelo menos um empregador");
  if (o.trabalhadores < o.empresas) throw std::invalid_argument("É preciso pelo menos um trabalhador por empregador");
  // Valid edital years are 2018 to 9998 and valid months are 1 to 12; anything else is rejected
  // before any drawing.
  if (o.mesEdital < 1 || o.mesEdital > 12 || o.anoEdital < 2018 || o.anoEdital > 9998)
    throw std::invalid_argument("Mês de edital inválido");

  TFolhaGerada folha;
  folha.dataPagamento =
      o.dataPagamento ? datas::SoData(*o.dataPagamento) : DataPagamentoPadrao(o.anoEdital, o.mesEdital);
  const TDataHora menorRescisao = D(2018, 1, 1);
  // The latest termination is the day before payment, capped at 29 February 2024, and must leave
  // more than 31 date units after 1 January 2018. For example, a payment on 15 January 2018 gives
  // a latest termination of 14 January 2018, which is rejected.
  const TDataHora maiorRescisao = std::min(D(2024, 2, 29), folha.dataPagamento - 1);
  if (maiorRescisao < menorRescisao + 31) throw std::invalid_argument("Data de pagamento anterior a fevereiro de 2018");
  const TDataHora menorAdmissao = D(2001, 1, 1);
  // Admissions end at least 90 units before the latest termination, so each worker's 90-unit gap
  // to movement can be met.
  const TDataHora maiorAdmissao = std::min(D(2016, 12, 31), maiorRescisao - 90);

  TAleatorio rnd(o.semente);
  std::set<int64_t> inscricoes;

  // Employers, in the order of their key (inscription type, inscription).
  std::vector<TEmpresaBloco> empresas(static_cast<size_t>(o.empresas));
  for (int i = 0; i < o.empresas; ++i) {
    TEmpresaDados& e = empresas[static_cast<size_t>(i)].dados;
    // Every tenth employer (indices 9, 19, …) is domestic, with a CEI, category 6 workers and the
    // domestic CNAE and FPAS codes.
    const bool domestico = i % 10 == 9;
    e.tipo = domestico ? 2 : 1;
    e.inscricao = domestico ? Cei(rnd, inscricoes) : Cnpj(rnd, inscricoes);
    e.nome = std::string(rnd.Um(kSobrenomes)) + " " + rnd.Um(kRamos) + " LTDA";
    e.rua = Endereco(rnd);
    e.bairro = rnd.Um(kBairros);
    e.cidade = &rnd.Um(kCidades);
    e.telefone = Telefone(rnd);
    e.cnae = domestico ? kCnaeDomestico : rnd.Um(kCnaes);
    e.fpas = domestico ? kFpasDomestico : rnd.Um(kFpas);
    e.simples = domestico ? 1 : static_cast<int>(rnd.Entre(1, 2));
  }
  // Inscriptions are all 14 digits, so string order equals numeric order. CNPJ employers (type 1)
  // come before CEI ones. The header's responsible employer is the first one after this sort.
  std::sort(empresas.begin(), empresas.end(), [](const TEmpresaBloco& a, const TEmpresaBloco& b) {
    return std::make_pair(a.dados.tipo, a.dados.inscricao) < std::make_pair(b.dados.tipo, b.dados.inscricao);
  });

  // Workers: PIS numbers grow through the file, so each employer's are ascending.
  int64_t basePis = rnd.Entre(1000000001, 1200000000);
  // For example, 20 workers over 3 employers gives 6 each plus 2 extra, so the counts are 7, 7 and
  // 6.
  const int porEmpresa = o.trabalhadores / o.empresas, resto = o.trabalhadores % o.empresas;
  for (size_t i = 0; i < empresas.size(); ++i) {
    TEmpresaBloco& eb = empresas[i];
    const TEmpresaDados& e = eb.dados;
    eb.linha.texto = Registro10(e);
    const int quantos = porEmpresa + (static_cast<int>(i) < resto ? 1 : 0);
    for (int k = 0; k < quantos; ++k) {
      TTrabalhadorDados t;
      for (;;) {
        basePis += rnd.Entre(1, 500);
        const std::string dez = std::to_string(basePis);
        t.pis = dez + std::to_string(DigitoPis(dez));
        // The running base keeps growing on each retry, so rejected numbers never break the
        // ascending order.
        if (U::SemRepeticao(t.pis) && t.pis != "19999999991" && t.pis != "12345678900") break;
      }
      if (e.tipo == 2) {
        t.categoria = 6;
      } else {
        const int64_t r = rnd.Entre(1, 20);
        // Draws of 1–14 give category 1, 15 gives 3, 16–17 give 4, 18 gives 5 and 19–20 give 7.
        t.categoria = r <= 14 ? 1 : r == 15 ? 3 : r <= 17 ? 4 : r == 18 ? 5 : 7;
      }
      std::vector<const TCombinacao*> possiveis;
      for (const auto& c : kCombinacoes)
        if (c.categoria == t.categoria) possiveis.push_back(&c);
      t.combinacao = possiveis[static_cast<size_t>(rnd.Entre(0, static_cast<int64_t>(possiveis.size()) - 1))];
      const bool termino = std::string(t.combinacao->movimentacao) == "I3";

      t.admissao =
          static_cast<TDataHora>(rnd.Entre(static_cast<int64_t>(menorAdmissao), static_cast<int64_t>(maiorAdmissao)));
      t.opcao = t.admissao;
      // Birth is 18 * 366 to 55 * 365 units before admission.
      t.nascimento = t.admissao - static_cast<TDataHora>(rnd.Entre(18 * 366, 55 * 365));
      // Movement falls at least 90 after admission, never before 2018, and no later than the
      // latest termination. The bounds above keep this range non-empty.
      t.movimentacao = static_cast<TDataHora>(rnd.Entre(static_cast<int64_t>(std::max(t.admissao + 90, menorRescisao)),
                                                        static_cast<int64_t>(maiorRescisao)));
      t.nome = NomePessoa(rnd);
      // Category 5 workers get all-zero work-card numbers and series.
      t.ctps = t.categoria == 5 ? "0000000" : DigitosVariados(rnd, 1000000, 9999999, 7);
      t.serie = t.categoria == 5 ? "00000" : DigitosVariados(rnd, 1, 99999, 5);
      t.sexo = static_cast<int>(rnd.Entre(1, 2));
      t.grau = static_cast<int>(rnd.Entre(1, 11));
      t.horas = rnd.Um(kHoras);
      t.cbo = t.categoria == 6 ? std::string(kCboDomestico) : Zeros(rnd.Um(kCbos), 6);

      // A collective-agreement date and value are only drawn for workers without an "I3" movement.
      // Such workers get no previous or termination remuneration.
      const bool comDissidio = !termino && rnd.UmEm(8);
      if (comDissidio) {
        t.dissidio = t.movimentacao + static_cast<TDataHora>(rnd.Entre(1, 60));
        t.valorDissidio = static_cast<double>(rnd.Entre(10000, 200000)) / 100.0;
      } else {
        t.remuneracaoAnterior = static_cast<double>(rnd.Entre(120000, 1500000)) / 100.0;
        t.remuneracaoRescisao = static_cast<double>(rnd.Entre(50000, 1500000)) / 100.0;
      }
      if (t.categoria == 5) {
        t.aviso = 3;
      } else {
        t.aviso = static_cast<int>(rnd.Entre(1, 3));
        // A notice code of 2 is turned into 1 for "I3" movements or workers with an agreement, so
        // those never carry a notice value.
        if (t.aviso == 2 && (termino || comDissidio)) t.aviso = 1;
      }
      // The notice starts 30 units before movement, but never before admission.
      if (t.aviso == 1) t.inicioAviso = std::max(t.admissao, t.movimentacao - 30);
      if (t.aviso == 2) t.valorAviso = static_cast<double>(rnd.Entre(100000, 1500000)) / 100.0;

      // Draw 1 gives a percentage pension of 5.00% to 30.00% in hundredths, 2 gives a fixed-value
      // pension, and 3 to 6 give none.
      const int64_t pensao = rnd.Entre(1, 6);
      if (pensao == 1) {
        t.pensao = 'P';
        t.percentualPensao = static_cast<int>(rnd.Entre(500, 3000));
      } else if (pensao == 2) {
        t.pensao = 'V';
        t.valorPensao = static_cast<double>(rnd.Entre(20000, 200000)) / 100.0;
      }
      if (!termino && !comDissidio && rnd.UmEm(3)) t.saldo = static_cast<double>(rnd.Entre(100000, 5000000)) / 100.0;
      // Some workers keep the all-zero CPF default.
      if (!rnd.UmEm(5)) {
        const std::string nove = std::to_string(rnd.Entre(100000000, 999999999));
        t.cpf = nove + DigitosCpf(nove);
      }
      // Bank data is filled for draws 1 to 3 of 5; otherwise the zero defaults stay.
      if (rnd.Entre(1, 5) <= 3) {
        t.banco = rnd.Um(kBancos);
        t.agencia = Zeros(rnd.Entre(1, 9999), 4);
        t.conta = Zeros(rnd.Entre(1000, 99999999), 13);
      }
      if (rnd.UmEm(10)) {
        t.tipoTomador = 1;
        // Drawn from the same set as the employers, so a service taker's CNPJ never repeats an
        // employer's root.
        t.inscricaoTomador = Cnpj(rnd, inscricoes);
      }
      // Complement months span the movement month and up to 24 earlier, never before the option
      // month. Complement 1 is always written; 2 and 3 only sometimes.
      if (o.complementos && !termino && !comDissidio && rnd.UmEm(5)) {
        const int ultimo = MesNumero(t.movimentacao);
        const int primeiro = std::max(MesNumero(t.opcao), ultimo - 24);
        for (int numero = 1; numero <= 3; ++numero) {
          if (numero == 2 && !rnd.UmEm(3)) continue;
          if (numero == 3 && !rnd.UmEm(6)) continue;
          // The pair count is capped by the window size, so the loop below can always find enough
          // distinct months. For example, option and movement in the same month give a window of
          // one month and one pair.
          const int pares = static_cast<int>(std::min<int64_t>(rnd.Entre(1, 3), ultimo - primeiro + 1));
          std::set<int> meses;
          while (static_cast<int>(meses.size()) < pares) meses.insert(static_cast<int>(rnd.Entre(primeiro, ultimo)));
          std::vector<std::pair<int, double>> lista;
          for (int m : meses) lista.emplace_back(m, static_cast<double>(rnd.Entre(80000, 800000)) / 100.0);
          t.complementos.emplace_back(numero, std::move(lista));
        }
      }

      TBloco bloco;
      // The "40" line is always the block's first line, which Plantar's front() relies on.
      bloco.linhas.push_back({Registro40(e, t), std::nullopt});
      for (const auto& [numero, pares] : t.complementos)
        bloco.linhas.push_back({Registro4x(e, t, numero, pares), std::nullopt});
      eb.trabalhadores.push_back(std::move(bloco));
    }
  }

  // The responsible is the first employer.
  TLinha cabecalho{Registro00(empresas.front().dados, folha.dataPagamento), std::nullopt};

  bool semTrailer = false;
  // Faults are planted in the requested order, so a later fault sees the changes of earlier ones.
  for (FalhaFolha f : o.falhas) Plantar(f, empresas, cabecalho, o, semTrailer);

  std::vector<TLinha> linhas;
  linhas.push_back(std::move(cabecalho));
  for (auto& e : empresas) {
    linhas.push_back(std::move(e.linha));
    for (auto& b : e.trabalhadores)
      for (auto& l : b.linhas) linhas.push_back(std::move(l));
    for (auto& l : e.depois) linhas.push_back(std::move(l));
  }
  if (!semTrailer) linhas.push_back({Registro90(), std::nullopt});

  // These counts come from the options and ignore lines duplicated by faults.
  folha.empresas = o.empresas;
  folha.trabalhadores = o.trabalhadores;
  folha.linhas.reserve(linhas.size());
  for (size_t i = 0; i < linhas.size(); ++i) {
    // Line numbers are taken from the flattened list, so they account for swaps and inserted
    // lines.
    if (linhas[i].falha) folha.falhas.push_back({*linhas[i].falha, static_cast<int>(i) + 1});
    folha.linhas.push_back(std::move(linhas[i].texto));
  }
  if (semTrailer) folha.falhas.push_back({FalhaFolha::SemTrailer, 0});
  return folha;
}

// A fixed seed with 3 employers and 20 workers, so the same edital month always yields the same
// file.
TOpcoesFolha TGeradorFolha::OpcoesAmostra(int anoEdital, int mesEdital) {
  TOpcoesFolha o;
  o.empresas = 3;
  o.trabalhadores = 20;
  o.anoEdital = anoEdital;
  o.mesEdital = mesEdital;
  o.semente = 20240229;
  return o;
}

bool TGeradorFolha::GravarAmostra(const std::filesystem::path& arquivo, int anoEdital, int mesEdital) {
  return Gerar(OpcoesAmostra(anoEdital, mesEdital)).Gravar(arquivo);
}

// ================================================================= faults

const std::vector<FalhaFolha>& TGeradorFolha::TodasFalhas() {
  // FalhaPorNome searches in this order.
  static const std::vector<FalhaFolha> todas = {
      FalhaFolha::CnpjInvalido,         FalhaFolha::PisInvalido,           FalhaFolha::ForaDeOrdem,
      FalhaFolha::SemAsterisco,         FalhaFolha::TrabalhadorDuplicado,  FalhaFolha::EmpresaDuplicada,
      FalhaFolha::TipoRegistroInvalido, FalhaFolha::DataInvalida,          FalhaFolha::SemTrailer,
      FalhaFolha::LinhaCurta,           FalhaFolha::PagamentoForaDoEdital, FalhaFolha::NomeAcentuado,
  };
  return todas;
}

const char* TGeradorFolha::NomeFalha(FalhaFolha falha) {
  switch (falha) {
    case FalhaFolha::CnpjInvalido:
      return "bad-cnpj";
    case FalhaFolha::PisInvalido:
      return "bad-pis";
    case FalhaFolha::ForaDeOrdem:
      return "out-of-order";
    case FalhaFolha::SemAsterisco:
      return "missing-asterisk";
    case FalhaFolha::TrabalhadorDuplicado:
      return "duplicate-worker";
    case FalhaFolha::EmpresaDuplicada:
      return "duplicate-employer";
    case FalhaFolha::TipoRegistroInvalido:
      return "bad-record-type";
    case FalhaFolha::DataInvalida:
      return "bad-date";
    case FalhaFolha::SemTrailer:
      return "missing-trailer";
    case FalhaFolha::LinhaCurta:
      return "short-line";
    case FalhaFolha::PagamentoForaDoEdital:
      return "payment-outside-edition";
    case FalhaFolha::NomeAcentuado:
      return "accented-name";
  }
  // Returns "" for a value outside the listed enumerators.
  return "";
}

std::optional<FalhaFolha> TGeradorFolha::FalhaPorNome(std::string_view nome) {
  for (FalhaFolha f : TodasFalhas())
    if (nome == NomeFalha(f)) return f;
  return std::nullopt;
}

// ========================================================== check digits

int TGeradorFolha::DigitoPis(std::string_view dez) {
  // Uses a weighted sum modulo 11, with a remainder below 2 giving 0. For example, "1000000001"
  // gives 1 * 3 + 1 * 2 = 5 and a check digit of 11 − 5 = 6. Only the first ten characters are
  // used.
  static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int soma = 0;
  for (size_t i = 0; i < 10 && i < dez.size(); ++i) soma += (dez[i] - '0') * pesos[i];
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

// The first digit weights the nine digits 10 down to 2. The second weights those nine plus the
// first digit 11 down to 2. For example, "000000001" gives a sum of 2 and a first digit of 9. Then
// "0000000019" gives 3 + 18 = 21, remainder 10 and a second digit of 1, so the result is "91".
std::string TGeradorFolha::DigitosCpf(std::string_view nove) {
  auto digito = [](std::string_view d, int pesoInicial) {
    int soma = 0;
    for (size_t i = 0; i < d.size(); ++i) soma += (d[i] - '0') * (pesoInicial - static_cast<int>(i));
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
  };
  const int d1 = digito(nove.substr(0, 9), 10);
  const std::string dez = std::string(nove.substr(0, 9)) + std::to_string(d1);
  const int d2 = digito(dez, 11);
  return std::to_string(d1) + std::to_string(d2);
}

}  // namespace tuvo
