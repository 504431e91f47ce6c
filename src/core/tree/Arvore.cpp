/*
 * Keeps an in-memory copy of the participation tree in step with a tree view and the link table.
 * Position 0 holds the responsible, and each employer record is followed by its worker records and
 * their pending cadastral-change records. MontarArvore reads the tree query once, fills the
 * records and the view together, and then rebuilds the lookup maps by node, key, inscription and
 * PIS; any later edit must desindex the records it touches before changing them and index them
 * again afterwards. Marking commands validate links through Validar, write states inside business
 * transactions and only then mirror the result into records and view icons. Withdrawing a closing
 * puts the records and icons back when the database work throws.
 */
#include "tree/Arvore.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "base/PontoParada.h"
#include "base/Texto.h"
#include "base/Valores.h"
#include "domain/AlteracaoCadastral.h"
#include "domain/CargaDatasMovimento.h"
#include "domain/ChaveVinculo.h"
#include "domain/ComplementoSaldo.h"
#include "domain/ContaSaldoTrabalhador.h"
#include "domain/Empresa.h"
#include "domain/Inconsistencia.h"
#include "domain/MemoriaVinculos.h"
#include "domain/Rescisao.h"
#include "domain/Responsavel.h"
#include "domain/ResponsavelExecucao.h"
#include "domain/Trabalhador.h"
#include "domain/TransacaoNegocio.h"
#include "domain/TravaAbertura.h"
#include "domain/Vinculo.h"
#include "persistence/ENegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/MemoriaReferencias.h"
#include "persistence/Utilitarios.h"
#include "tree/IconeArvore.h"
#include "ui/Mensageiro.h"
#include "ui/Progresso.h"

namespace tuvo {

using U = TUtilitarios;

namespace {

// Keeps only the whole-day part of a date-time, so checks compare calendar days and ignore the
// time: 45000.75 and 45000.10 both give 45000, and gaps such as 15 or 30 days are measured between
// these day numbers.
long long Dia(TDataHora d) { return static_cast<long long>(std::floor(d)); }

// A linear search, which is enough for the few states a caller passes.
bool Contem(const TEstados& estados, int estado) {
  return std::find(estados.begin(), estados.end(), estado) != estados.end();
}

// States 2 and 3 both count as closed: such links are skipped when marking and when looking for
// account warnings.
bool Fechado(int estado) { return estado == 2 || estado == 3; }

// The last day a rescission may fall on for this version of the system.
const TDataHora kUltimaRescisao = datas::CodificarData(2024, 2, 29);

// The key the view stores for a node: the full node type string with the record's whole key,
// unlike ChaveDe, which collapses employers to their employer part.
TChaveNo ChaveNoDe(const TRecArvore& r) { return TChaveNo{r.TipoNo, r.Chave}; }

// Whether the balance checks apply to the link: no dissídio value, a movement
// other than "I3" and a balance that came from the bank or from nowhere.
bool SaldoVerificavel(const TVinculo& v, const TRescisao& r) {
  // The origin is only trimmed, while the movement code is also uppercased, so "i3 " is treated
  // like "I3".
  const std::string origem = texto::Aparar(r.IC_ORIGEM_SALDO_RESCISORIO);
  return r.VR_DISSIDIO == 0 && texto::Maiusculas(texto::Aparar(v.CodigoMovimentacao)) != "I3" &&
         (origem == "C" || origem == "N");
}

// Ends a bulk update of the view however the build leaves.
class TAtualizacaoVisao {
 public:
  // The update begins on construction and ends in the destructor, so a throw inside MontarArvore's
  // try still ends it before the catch clears the view; copying is deleted so the end runs only
  // once.
  explicit TAtualizacaoVisao(IVisaoArvore& v) : v_(v) { v_.IniciarAtualizacao(); }
  ~TAtualizacaoVisao() { v_.TerminarAtualizacao(); }
  TAtualizacaoVisao(const TAtualizacaoVisao&) = delete;
  TAtualizacaoVisao& operator=(const TAtualizacaoVisao&) = delete;

 private:
  IVisaoArvore& v_;
};

}  // namespace

// What one participation command reads once: the responsible named on every
// inconsistency (read when the first is recorded) and the inconsistency writer
// (its catalogue read on first use).
struct TArvore::TContexto {
  // Uses the objects the caller passes; otherwise it creates its own, owned by the context. Code
  // reads the raw pointers either way and never has to check which case applies.
  TContexto(TIbxUtils& sessao, TResponsavelExecucao* dado, TInconsistencia* escritor) {
    if (dado) {
      responsavel = dado;
    } else {
      proprio = std::make_unique<TResponsavelExecucao>(sessao);
      responsavel = proprio.get();
    }
    if (escritor) {
      inconsistencia = escritor;
    } else {
      propria = std::make_unique<TInconsistencia>(sessao);
      inconsistencia = propria.get();
    }
  }
  // Set only when the caller supplied no responsible; empty otherwise.
  std::unique_ptr<TResponsavelExecucao> proprio;
  TResponsavelExecucao* responsavel = nullptr;
  // Set only when the caller supplied no inconsistency writer.
  std::unique_ptr<TInconsistencia> propria;
  TInconsistencia* inconsistencia = nullptr;
  // The run's links read at once, when the run has them.
  const TMemoriaVinculos* memoria = nullptr;
  // The payment date the last validation checked against.
  TDataHora pagamento = DataNula;
};

// XORs the key's hash with the node type multiplied by a constant, so a worker record and its
// change record, which share a key but differ in type, tend to land in different buckets.
size_t TArvore::THashChave::operator()(const TChaveRegistro& k) const noexcept {
  return k.chave.Hash() ^ (static_cast<size_t>(k.tipoNo) * 0x9e3779b97f4a7c15ULL);
}

// Keeps pointers to the session and the messenger, so both must outlive the tree.
TArvore::TArvore(TIbxUtils& sessao, ui::IMensageiro& mensageiro) : sessao_(&sessao), mensageiro_(&mensageiro) {}

TArvore::~TArvore() = default;

TIbxUtils& TArvore::Sessao() const { return *sessao_; }

ui::IMensageiro& TArvore::Mensageiro() const { return *mensageiro_; }

// Builds a new helper from the session and messenger on each call.
TUtilitarios TArvore::Utilitarios() const { return TUtilitarios(Sessao(), Mensageiro()); }

// ------------------------------------------------------------------ keys

TArvore::TChaveRegistro TArvore::ChaveDe(const TRecArvore& r) {
  // Every record for which Empresa() holds is keyed by 'E' and its employer part only, so employer
  // lookups find it whatever its node type. Other records use the first character of their node
  // type, or ' ' when it is empty.
  if (r.Empresa()) return TChaveRegistro{'E', TChaveVinculo::Empresa(r.Chave.TipoInscricao, r.Chave.Inscricao)};
  return TChaveRegistro{r.TipoNo.empty() ? ' ' : r.TipoNo[0], r.Chave};
}

// Rebuilds all four maps from scratch. The maps hold record ids rather than positions, so
// inserting or removing elsewhere only needs the touched records indexed again; this full rebuild
// is for lists that were cleared, built or replaced wholesale.
void TArvore::Reindexar() {
  porNo_.clear();
  porChave_.clear();
  porInscricao_.clear();
  porPis_.clear();
  porNo_.reserve(registros_.size());
  porChave_.reserve(registros_.size());
  porPis_.reserve(registros_.size());
  for (auto it = registros_.begin(); it != registros_.end(); ++it) Indexar(it.Id());
}

// A record without a view node is left out of the node map; the key, inscription and PIS maps may
// hold several ids per value.
void TArvore::Indexar(TId id) {
  const TRecArvore& r = registros_.Registro(id);
  if (r.NoArvore) porNo_.emplace(r.NoArvore, id);
  porChave_.emplace(ChaveDe(r), id);
  if (r.Empresa()) porInscricao_.emplace(r.Chave.Inscricao, id);
  if (r.Trabalhador()) porPis_.emplace(r.Chave.Pis, id);
}

namespace {

template <class TMapa, class TChave, class TId>
void Apagar(TMapa& mapa, const TChave& chave, TId id) {
  // Among the entries that share this key, only the one for this id is erased, and the search then
  // stops; the other records with the same key stay indexed.
  const auto [inicio, fim] = mapa.equal_range(chave);
  for (auto it = inicio; it != fim; ++it)
    if (it->second == id) {
      mapa.erase(it);
      return;
    }
}

}  // namespace

// Must run while the record still has the key and node it was indexed under, because every entry
// is found through those current values.
void TArvore::Desindexar(TId id) {
  const TRecArvore& r = registros_.Registro(id);
  if (r.NoArvore) {
    auto it = porNo_.find(r.NoArvore);
    // The node entry is erased only if it still points to this id.
    if (it != porNo_.end() && it->second == id) porNo_.erase(it);
  }
  Apagar(porChave_, ChaveDe(r), id);
  if (r.Empresa()) Apagar(porInscricao_, r.Chave.Inscricao, id);
  if (r.Trabalhador()) Apagar(porPis_, r.Chave.Pis, id);
}

template <class TFaixa>
int TArvore::PrimeiraPosicao(const TFaixa& faixa) const {
  // Scans every match for the smallest position above 0. The root at position 0 never answers, so
  // a responsible that is also an employer resolves to its employer node: matches at positions 0
  // and 7 give 7, and a match at 0 alone gives -1.
  int primeira = -1;
  for (auto it = faixa.first; it != faixa.second; ++it) {
    const int p = static_cast<int>(registros_.Posicao(it->second));
    if (p > 0 && (primeira < 0 || p < primeira)) primeira = p;
  }
  return primeira;
}

// Gives every other visible node with this PIS the same text, so a worker linked to several
// employers shows one name; `exceto` is the node the caller has already renamed.
void TArvore::RenomearMesmoPis(IVisaoArvore& visao, int64_t pis, TNoArvore exceto, const std::string& texto) {
  std::vector<std::pair<size_t, TNoArvore>> nos;
  const auto [inicio, fim] = porPis_.equal_range(pis);
  for (auto it = inicio; it != fim; ++it) {
    const TNoArvore no = registros_.Registro(it->second).NoArvore;
    if (no != exceto && visao.Existe(no)) nos.emplace_back(registros_.Posicao(it->second), no);
  }
  // The multimap hands out matches in no tree order, so they are sorted by position before
  // renaming.
  std::sort(nos.begin(), nos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [posicao, no] : nos) visao.Renomear(no, texto);
}

// Answers -1 for a node the maps do not know. Otherwise it gives the record's current position,
// which shifts as records are inserted or removed before it.
int TArvore::IndiceDoNo(TNoArvore no) const {
  auto it = porNo_.find(no);
  return it == porNo_.end() ? -1 : static_cast<int>(registros_.Posicao(it->second));
}

int TArvore::IndiceEmpresa(int tipo, int64_t inscricao) const {
  return PrimeiraPosicao(porChave_.equal_range(TChaveRegistro{'E', TChaveVinculo::Empresa(tipo, inscricao)}));
}

int TArvore::IndiceVinculo(char tipoNo, const TChaveVinculo& chave) const {
  return PrimeiraPosicao(porChave_.equal_range(TChaveRegistro{tipoNo, chave}));
}

// The root (0), -1 and out-of-range indices give -1. An employer index answers itself, and a
// worker or change record looks its employer up by the employer part of its key.
int TArvore::EmpresaDoIndice(int indice) const {
  if (indice <= 0 || indice >= Quantidade()) return -1;
  const TRecArvore& r = registros_[static_cast<size_t>(indice)];
  if (r.Empresa()) return indice;
  return IndiceEmpresa(r.Chave.TipoInscricao, r.Chave.Inscricao);
}

// The block ends at the first record that is neither a worker nor a change: with the employer at
// 4, workers at 5 and 6, a change at 7 and the next employer at 8, the answer is 8.
size_t TArvore::FimDaEmpresa(size_t indiceEmpresa) const {
  size_t i = indiceEmpresa + 1;
  while (i < registros_.size() && (registros_[i].Trabalhador() || registros_[i].Alteracao())) ++i;
  return i;
}

// Null for an unknown node; the pointer is only valid until the records change.
const TRecArvore* TArvore::Registro(TNoArvore no) const {
  auto it = porNo_.find(no);
  return it == porNo_.end() ? nullptr : &registros_.Registro(it->second);
}

// --------------------------------------------------------------- building

namespace {

// One row of the tree query.
struct TLinhaArvore {
  TChaveVinculo chave;  // PIS 0 for an employer without links
  std::string razaoSocial;
  std::string nomeEmpregado;
  // 0 for an employer row that has no link, because the query coalesces the state.
  int estadoMovimento = 0;
  std::string estadoEmpresa;
  // True when the link's validation flag is "S", which Validar's first step handles with the full
  // validation.
  bool pendente = false;
  std::string nomeAlteracao;
  // Empty when no account row was joined, so the builders fall back to the employer's situation
  // and then to -1.
  std::optional<int> situacaoEmpresa;
  std::optional<int> situacaoEmpregado;
  // True when the query's IC_CONFIRMACAO came back "N", meaning an unconfirmed change exists for
  // that account.
  bool alteracaoPendente = false;

  // Compares only the employer part of the key, to detect where one employer's rows end.
  bool MesmaEmpresa(const TLinhaArvore& o) const { return chave.MesmaEmpresa(o.chave); }
  // Compares the whole key, so that several account rows of one link become one worker node.
  bool MesmoVinculo(const TLinhaArvore& o) const { return chave == o.chave; }
};

std::string SQLArvore() {
  // Gives one row per employer, link and account. An employer without links still gives one row,
  // with PIS and state coalesced to 0, and IC_CONFIRMACAO is "N" only when an unconfirmed change
  // of that type exists for the row's account.
  return "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, "
         "COALESCE(VINC.NU_PIS, 0) AS NU_PIS, TRIM(TRAB.NO_EMPREGADO) AS NO_EMPREGADO, "
         "COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO, EMP.IC_ESTADO_EMPRESA, VINC.NU_CATEGORIA, "
         "VINC.DT_ADMISSAO_VINCULO, VINC.IC_VALIDACAO_VINCULO, TRIM(CONEMP.NO_EMPREGADO) AS NO_EMPREGADO_ALT_CAD, "
         "CONEMP.NU_SITUACAO_CONTA_EMPRESA, CONEMP.NU_SITUACAO_CONTA_EMPREGADO, "
         // Only a row with an account can match a change of that account.
         "CASE WHEN CONEMP.NU_EMPREGADO_TORVI IS NOT NULL AND EXISTS (SELECT 1 FROM ZQMTBG05_ALTERACAO_CADASTRAL ALT "
         "WHERE " +
         TChaveVinculo::Juncao("ALT", "VINC") +
         " AND ALT.IC_CONFIRMACAO = 'N' AND ALT.NU_TIPO_ALTERACAO = 406 "
         "AND ALT.NU_EMPREGADO_TORVI_ALT_CDSTL = CONEMP.NU_EMPREGADO_TORVI) THEN 'N' ELSE 'S' END AS IC_CONFIRMACAO "
         "FROM ZQMTBG02_EMPRESA EMP "
         "LEFT JOIN ZQMTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA "
         "AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO "
         "LEFT JOIN ZQMTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
         "LEFT JOIN ZQMTBG10_CONTA_EMPREGADO_VELK CONEMP ON " +
         TChaveVinculo::Juncao("CONEMP", "VINC") +
         // The link key before the account situation: the rows of one link must
         // be adjacent even when two links share the worker's name.
         " ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, TRAB.NO_EMPREGADO, VINC.NU_PIS, "
         "VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, CONEMP.NU_SITUACAO_CONTA_EMPREGADO";
}

// A null column becomes an empty optional rather than 0, so the value_or fallbacks apply.
std::optional<int> Opcional(const TCampo& c) {
  if (c.IsNull()) return std::nullopt;
  return c.AsInteger();
}

}  // namespace

// Everything is reset first, so a failed build leaves an empty tree and view rather than a mix of
// old and new. Records are indexed only once the build succeeds.
bool TArvore::MontarArvore(IVisaoArvore& visao, ui::IProgresso* progresso) {
  registros_.clear();
  Reindexar();
  atual_ = -1;
  MensagemErro.clear();
  SemResponsavel = false;
  Erro = nullptr;
  try {
    visao.Limpar();
    std::vector<TLinhaArvore> linhas;
    // The rows taken as the engine hands them over (no copy of the whole answer
    // is held), each column looked up once. A run that shows its own progress
    // (the payroll import) counted the tree in its total: the rows only advance it.
    std::vector<TColuna> colunas;
    // Positions of the five key columns, passed to the key's constructor in that order for each
    // row.
    TChaveVinculo::TPosicoes chave{};
    size_t razaoSocial = 0, nomeEmpregado = 0, estadoMovimento = 0, estadoEmpresa = 0, validacao = 0, nomeAlteracao = 0,
           situacaoEmpresa = 0, situacaoEmpregado = 0, confirmacao = 0;
    // The first callback receives the column descriptions once; the second receives each row as it
    // is read.
    Sessao().Percorrer(
        SQLArvore(), nullptr, false,
        [&](const std::vector<TColuna>& lidas) {
          // Kept, because every row's TCampo is built from these descriptions for the rest of the
          // read.
          colunas = lidas;
          const TResultado r(colunas);
          chave = TChaveVinculo::PosicoesChave(r);
          razaoSocial = r.Indice("NO_RAZAO_SOCIAL");
          nomeEmpregado = r.Indice("NO_EMPREGADO");
          estadoMovimento = r.Indice("IC_ESTADO_MOVIMENTO");
          estadoEmpresa = r.Indice("IC_ESTADO_EMPRESA");
          validacao = r.Indice("IC_VALIDACAO_VINCULO");
          nomeAlteracao = r.Indice("NO_EMPREGADO_ALT_CAD");
          situacaoEmpresa = r.Indice("NU_SITUACAO_CONTA_EMPRESA");
          situacaoEmpregado = r.Indice("NU_SITUACAO_CONTA_EMPREGADO");
          confirmacao = r.Indice("IC_CONFIRMACAO");
        },
        [&](std::vector<TValor>& linha) {
          // Pairs the description of column i with this row's value at i.
          auto campo = [&](size_t i) { return TCampo(colunas[i], linha[i]); };
          TLinhaArvore l;
          l.chave = TChaveVinculo(campo(chave[0]).AsInteger(), campo(chave[1]).AsInt64(), campo(chave[2]).AsInt64(),
                                  campo(chave[3]).AsInteger(), campo(chave[4]).AsData());
          l.razaoSocial = campo(razaoSocial).AsString();
          l.nomeEmpregado = campo(nomeEmpregado).AsString();
          l.estadoMovimento = campo(estadoMovimento).AsInteger();
          l.estadoEmpresa = texto::Aparar(campo(estadoEmpresa).AsString());
          l.pendente = texto::Aparar(campo(validacao).AsString()) == "S";
          l.nomeAlteracao = campo(nomeAlteracao).AsString();
          l.situacaoEmpresa = Opcional(campo(situacaoEmpresa));
          l.situacaoEmpregado = Opcional(campo(situacaoEmpregado));
          l.alteracaoPendente = texto::Aparar(campo(confirmacao).AsString()) == "N";
          // All rows are kept because choosing the root and summarising each employer need every
          // row before any node is built.
          linhas.push_back(std::move(l));
          // Advances by one step per row; the total is left to whoever set it.
          if (progresso) progresso->AvancarProgresso(false);
        });

    // The root: the responsible only, else the responsible that is also an employer.
    const TLinhaArvore* raiz = nullptr;
    // The first employer row with state "R" is taken; only when there is none is the first "A" row
    // used.
    for (const auto& l : linhas)
      if (l.estadoEmpresa == "R") {
        raiz = &l;
        break;
      }
    if (!raiz)
      for (const auto& l : linhas)
        if (l.estadoEmpresa == "A") {
          raiz = &l;
          break;
        }
    // Throws into the catch below, so the caller gets false, SemResponsavel set and this text in
    // MensagemErro.
    if (!raiz) {
      SemResponsavel = true;
      throw std::runtime_error("Não existe responsável cadastrado.");
    }

    // Each employer's state and account situation, from the rows already read:
    // 1 when a link is marked; else 2 when it has links and none is out; else 0.
    struct TResumoEmpresa {
      bool marcado = false, fora = false, vinculos = false;
      std::optional<int> situacao;
    };
    // Keyed by the employer part of the key, so every row of an employer adds to the same summary.
    std::unordered_map<TChaveVinculo, TResumoEmpresa> resumos;
    for (const auto& l : linhas) {
      auto& s = resumos[TChaveVinculo::Empresa(l.chave.TipoInscricao, l.chave.Inscricao)];
      // The first non-null employer account situation among the employer's rows sticks.
      if (!s.situacao) s.situacao = l.situacaoEmpresa;
      // A row with PIS 0 only shows that the employer exists; it marks no link.
      if (l.chave.Pis <= 0) continue;
      s.vinculos = true;
      if (l.estadoMovimento == 1) s.marcado = true;
      if (l.estadoMovimento == 0) s.fora = true;
    }

    // Covers node creation only; the view was already cleared above.
    TAtualizacaoVisao atualizacao(visao);
    TRecArvore recRaiz;
    // The root is keyed by the employer part and takes the chosen row's state, "R" or "A", as its
    // node type.
    recRaiz.Chave = TChaveVinculo::Empresa(raiz->chave.TipoInscricao, raiz->chave.Inscricao);
    recRaiz.TipoNo = raiz->estadoEmpresa;
    // An empty parent makes this the top-level node.
    recRaiz.NoArvore = visao.Adicionar({}, raiz->razaoSocial, ChaveNoDe(recRaiz), icone::Responsavel);
    registros_.push_back(recRaiz);
    const TNoArvore noRaiz = recRaiz.NoArvore;

    TNoArvore noEmpresa, noTrabalhador;
    // Remembered so that later account rows of the same link can hang their change node under this
    // worker.
    TRecArvore ultimoTrabalhador;  // the last worker record appended
    const TLinhaArvore* anterior = nullptr;
    // A change record copies the worker's key and state, takes node type "C", and gets the
    // situation of its own row.
    auto adicionarAlteracao = [&](const TLinhaArvore& l, const TRecArvore& trabalhador) {
      TRecArvore c = trabalhador;
      c.TipoNo = "C";
      // The employee account's situation, else the employer account's, else -1: a row with only
      // employer situation 2 gives 2, and a row with neither gives -1.
      c.Situacao = static_cast<int16_t>(l.situacaoEmpregado.value_or(l.situacaoEmpresa.value_or(-1)));
      c.NoArvore = visao.Adicionar(noTrabalhador, l.nomeAlteracao, ChaveNoDe(c), icone::AlteracaoCadastral);
      registros_.push_back(std::move(c));
    };
    auto adicionarTrabalhador = [&](const TLinhaArvore& l) {
      TRecArvore t;
      t.Chave = l.chave;
      t.EstadoMovimento = static_cast<int16_t>(l.estadoMovimento);
      t.TipoNo = "F";
      t.PendenteValidacao = l.pendente;
      t.Situacao = static_cast<int16_t>(l.situacaoEmpregado.value_or(l.situacaoEmpresa.value_or(-1)));
      // The icon follows the link's movement state.
      t.NoArvore = visao.Adicionar(noEmpresa, l.nomeEmpregado, ChaveNoDe(t), IconeTrabalhador(l.estadoMovimento));
      noTrabalhador = t.NoArvore;
      registros_.push_back(t);
      ultimoTrabalhador = t;
      if (l.alteracaoPendente) adicionarAlteracao(l, t);
    };

    // Rows arrive grouped by employer and then by link, in the query's ORDER BY, so comparing each
    // row with the previous one tells a new employer from a new link or from an extra account of
    // the same link.
    for (const auto& l : linhas) {
      if (!anterior || !l.MesmaEmpresa(*anterior)) {
        // Reset for every new employer, so the rows of an employer that gets no node (a state
        // other than "A" or "E") are skipped by the branch below, which requires noEmpresa.
        noEmpresa = noTrabalhador = TNoArvore{};
        if (l.estadoEmpresa == "A" || l.estadoEmpresa == "E") {
          const auto& s = resumos[TChaveVinculo::Empresa(l.chave.TipoInscricao, l.chave.Inscricao)];
          // Links in states 2 and 3 give 2, states 0 and 2 give 0, any link in state 1 gives 1,
          // and no links gives 0.
          const int estado = s.marcado ? 1 : (s.vinculos && !s.fora) ? 2 : 0;
          TRecArvore e;
          e.Chave = TChaveVinculo::Empresa(l.chave.TipoInscricao, l.chave.Inscricao);
          e.EstadoMovimento = static_cast<int16_t>(estado);
          e.TipoNo = l.estadoEmpresa;
          e.Situacao = static_cast<int16_t>(s.situacao.value_or(-1));
          e.NoArvore = visao.Adicionar(noRaiz, l.razaoSocial, ChaveNoDe(e), IconeEmpresa(estado));
          noEmpresa = e.NoArvore;
          registros_.push_back(e);
          // The first row of an employer may already carry its first link.
          if (l.chave.Pis > 0) adicionarTrabalhador(l);
        }
      } else if (noEmpresa && l.chave.Pis > 0) {
        // The same link as the previous row: only a pending change is added, and only when the
        // worker node exists.
        if (anterior->chave.Pis > 0 && l.MesmoVinculo(*anterior)) {
          // A further account of the same link.
          if (l.alteracaoPendente && noTrabalhador) adicionarAlteracao(l, ultimoTrabalhador);
        } else {
          adicionarTrabalhador(l);
        }
      }
      anterior = &l;
    }
  } catch (const std::exception& e) {
    MensagemErro = e.what();
    Erro = std::current_exception();
    registros_.clear();
    Reindexar();
    try {
      visao.Limpar();
    } catch (...) {
    }
    return false;
  }
  // Expands the root and then indexes every record pushed during the build; the maps stay empty
  // until this point.
  visao.Expandir(registros_.front().NoArvore);
  Reindexar();
  return true;
}

bool TArvore::RecarregarArvore(IVisaoArvore& visao, ui::IProgresso* progresso) {
  // Reloads the payment data before rebuilding, and selects the first node only when the build
  // succeeded.
  TCargaDatasMovimento::RecarregarPagamento(Sessao());
  if (!MontarArvore(visao, progresso)) return false;
  if (visao.Primeiro()) visao.Selecionar(visao.Primeiro());
  return true;
}

// ------------------------------------------------------------- navigation

bool TArvore::Posicionar(TNoArvore no) {
  // The current position changes only on success; an unknown node leaves it as it was.
  const int i = IndiceDoNo(no);
  if (i < 0) return false;
  atual_ = i;
  return true;
}

bool TArvore::PosicionarEmpresa(int64_t inscricao) {
  // Finds the first employer with this inscription, whatever its inscription type.
  const int i = PrimeiraPosicao(porInscricao_.equal_range(inscricao));
  if (i < 0) return false;
  atual_ = i;
  return true;
}

bool TArvore::PosicionarEmpresa(int tipo, int64_t inscricao) {
  const int i = IndiceEmpresa(tipo, inscricao);
  if (i < 0) return false;
  atual_ = i;
  return true;
}

TNoArvore TArvore::NoEmpresa(int tipo, int64_t inscricao) const {
  const int i = IndiceEmpresa(tipo, inscricao);
  return i < 0 ? TNoArvore{} : registros_[static_cast<size_t>(i)].NoArvore;
}

TNoArvore TArvore::NoVinculo(const TChaveVinculo& chave) const {
  // Looks only for 'F', the worker node, never its change record.
  const int i = IndiceVinculo('F', chave);
  return i < 0 ? TNoArvore{} : registros_[static_cast<size_t>(i)].NoArvore;
}

// The record right after the employer must be a worker or a change; an employer without links
// answers false.
bool TArvore::PosicionarPrimeiroTrabalhador(int tipo, int64_t inscricao) {
  const int e = IndiceEmpresa(tipo, inscricao);
  if (e < 0) return false;
  const size_t i = static_cast<size_t>(e) + 1;
  if (i >= registros_.size() || !(registros_[i].Trabalhador() || registros_[i].Alteracao())) return false;
  atual_ = static_cast<int>(i);
  return true;
}

bool TArvore::PosicionarVinculo(const TChaveVinculo& chave, const std::string& tipoNo) {
  // Only "F" and "C" are accepted; an empty or other node type answers false before its first
  // character is read.
  if (tipoNo != "F" && tipoNo != "C") return false;
  const int i = IndiceVinculo(tipoNo[0], chave);
  if (i < 0) return false;
  atual_ = i;
  return true;
}

void TArvore::Primeiro() {
  // An empty tree throws instead of positioning.
  if (registros_.empty()) throw ENegocio("Árvore vazia.");
  atual_ = 0;
}

bool TArvore::Proximo() {
  if (registros_.empty()) throw ENegocio("Árvore vazia.");
  // At the last record it answers false without moving.
  if (atual_ + 1 >= Quantidade()) return false;
  ++atual_;
  return true;
}

const TRecArvore& TArvore::Atual() const {
  // Throws when nothing is positioned, which is the case right after each build, where atual_ is
  // -1.
  if (atual_ < 0 || atual_ >= Quantidade()) throw ENegocio("Nenhum registro da árvore posicionado.");
  return registros_[static_cast<size_t>(atual_)];
}

std::string TArvore::NomeEmpresa() {
  const TRecArvore& r = Atual();
  // The name is read from the database rather than the view, trimmed and uppercased with accents;
  // it is empty when the employer row no longer exists.
  auto q = Sessao().AbrirConsulta("SELECT NO_RAZAO_SOCIAL FROM ZQMTBG02_EMPRESA WHERE " + r.Chave.CondicaoEmpresa());
  return q->Vazio() ? std::string() : texto::MaiusculasAcentos(texto::Aparar(q->Campo("NO_RAZAO_SOCIAL").AsString()));
}

std::string TArvore::NomeTrabalhador() {
  const TRecArvore& r = Atual();
  auto q = Sessao().AbrirConsulta("SELECT NO_EMPREGADO FROM ZQMTBG03_EMPREGADO WHERE NU_PIS = " +
                                  std::to_string(r.Chave.Pis));
  return q->Vazio() ? std::string() : texto::MaiusculasAcentos(texto::Aparar(q->Campo("NO_EMPREGADO").AsString()));
}

// --------------------------------------------------------------- counting

int TArvore::ContarParticipantes() const {
  int n = 0;
  // Starting at 1 skips the root; employer and worker records in state 1 are both counted.
  for (size_t i = 1; i < registros_.size(); ++i)
    if ((registros_[i].Empresa() || registros_[i].Trabalhador()) && registros_[i].EstadoMovimento == 1) ++n;
  return n;
}

// With paraNoPrimeiro, the first match returns 1, which turns the count into an existence test.
int TArvore::ContarPorEstado(const TEstados& estados, bool paraNoPrimeiro) const {
  int n = 0;
  for (const auto& r : registros_)
    if ((r.Trabalhador() || r.Alteracao()) && Contem(estados, r.EstadoMovimento)) {
      ++n;
      if (paraNoPrimeiro) return 1;
    }
  return n;
}

int TArvore::ContarTrabalhadores(TNoArvore no) const {
  const int e = EmpresaDoIndice(IndiceDoNo(no));
  if (e < 0) return 0;
  // Counts every record in the employer's block, change records included: an employer at 4 whose
  // block ends at 8 gives 3.
  return static_cast<int>(FimDaEmpresa(static_cast<size_t>(e)) - static_cast<size_t>(e) - 1);
}

int TArvore::ContarTrabalhadoresPorEstado(TNoArvore no, const TEstados& estados) const {
  const int e = EmpresaDoIndice(IndiceDoNo(no));
  if (e < 0) return 0;
  int n = 0;
  for (size_t i = static_cast<size_t>(e) + 1, fim = FimDaEmpresa(static_cast<size_t>(e)); i < fim; ++i)
    if (Contem(estados, registros_[i].EstadoMovimento)) ++n;
  return n;
}

// Reads the link states grouped from the database. Any state-1 group answers 1 at once; otherwise
// the answer is 2 when some group exists and none is 0, and 0 otherwise, the same rule the build
// and EstadoEmpresaPelosRegistros use.
int TArvore::EstadoEmpresa(int tipo, int64_t inscricao) {
  auto r =
      Sessao().AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO, COUNT(*) AS N FROM ZQMTBG04_VINCULO_EMPREGATICIO WHERE " +
                             TChaveVinculo::CondicaoEmpresa(tipo, inscricao) +
                             " AND IC_ESTADO_MOVIMENTO IN (0, 1, 2, 3) GROUP BY IC_ESTADO_MOVIMENTO");
  bool algum = false, fora = false;
  for (r->Primeiro(); !r->Fim(); r->Proximo()) {
    const int estado = r->Campo("IC_ESTADO_MOVIMENTO").AsInteger();
    if (estado == 1) return 1;
    if (estado == 0) fora = true;
    algum = true;
  }
  return algum && !fora ? 2 : 0;
}

// Applies the same rule to the records, looking at worker records only, so change records never
// affect an employer's state.
int TArvore::EstadoEmpresaPelosRegistros(size_t indiceEmpresa) const {
  bool algum = false, fora = false;
  for (size_t i = indiceEmpresa + 1, fim = FimDaEmpresa(indiceEmpresa); i < fim; ++i) {
    const TRecArvore& r = registros_[i];
    if (!r.Trabalhador()) continue;
    if (r.EstadoMovimento == 1) return 1;
    if (r.EstadoMovimento == 0) fora = true;
    algum = true;
  }
  return algum && !fora ? 2 : 0;
}

// ------------------------------------------------------------ state writes

void TArvore::GravarEstado(const TRecArvore& r, int estado) {
  // A single update by the link's full key with no transaction of its own; it runs in whatever
  // transaction the caller has open.
  Sessao().ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = " + std::to_string(estado) +
                       " WHERE " + r.Chave.Condicao());
}

// Updates the record and the worker's icon. The change records right after it with the same key
// take the same state, and the loop stops at the first record that is not a change.
void TArvore::DefinirEstadoVinculo(size_t indice, int estado, IVisaoArvore& visao) {
  TRecArvore& r = registros_[indice];
  r.EstadoMovimento = static_cast<int16_t>(estado);
  if (r.Trabalhador() && visao.Existe(r.NoArvore)) visao.DefinirIcone(r.NoArvore, IconeTrabalhador(estado));
  // Change records carry node type 'C' with the worker's key, so comparing ChaveDe against {'C',
  // key} picks exactly those.
  const TChaveRegistro chave{'C', r.Chave};
  for (size_t j = indice + 1; j < registros_.size() && registros_[j].Alteracao(); ++j)
    if (ChaveDe(registros_[j]) == chave) registros_[j].EstadoMovimento = static_cast<int16_t>(estado);
}

// Only the record and its icon change; the caller derives the state and writes nothing here.
void TArvore::DefinirEstadoEmpresa(size_t indice, int estado, IVisaoArvore& visao) {
  TRecArvore& r = registros_[indice];
  r.EstadoMovimento = static_cast<int16_t>(estado);
  if (visao.Existe(r.NoArvore)) visao.DefinirIcone(r.NoArvore, IconeEmpresa(estado));
}

// ----------------------------------------------------------- participation

std::string TArvore::AvisoSituacaoConta(TNoArvore no, EscopoAviso escopo) {
  // Whole tree: the first employer or worker that is not closed and has account situation 3 gives
  // "0416".
  if (escopo == EscopoAviso::Tudo) {
    for (size_t i = 1; i < registros_.size(); ++i) {
      const TRecArvore& r = registros_[i];
      if (Fechado(r.EstadoMovimento)) continue;
      if ((r.Empresa() || r.Trabalhador()) && r.Situacao == 3) return "0416";
    }
    return {};
  }
  const int i = IndiceDoNo(no);
  // Employer scope: the employer's own situation 3 gives "0415". Only when its situation is 0 are
  // its open workers scanned, and the first with situation 3 gives "0417"; other employer
  // situations give no warning.
  if (escopo == EscopoAviso::Empresa) {
    const int e = EmpresaDoIndice(i);
    if (e < 0) return {};
    const TRecArvore& empresa = registros_[static_cast<size_t>(e)];
    if (empresa.Situacao == 3) return "0415";
    if (empresa.Situacao == 0)
      for (size_t j = static_cast<size_t>(e) + 1, fim = FimDaEmpresa(static_cast<size_t>(e)); j < fim; ++j) {
        const TRecArvore& t = registros_[j];
        // A closed worker is not marked again, so it neither warns nor hides the
        // workers after it.
        if (!t.Trabalhador() || Fechado(t.EstadoMovimento)) continue;
        if (t.Situacao == 3) return "0417";
      }
    return {};
  }
  // Single worker: its own situation 3 gives "0418"; otherwise its rescission balance is compared
  // with the bank's sums.
  if (i < 0) return {};
  const TRecArvore& r = registros_[static_cast<size_t>(i)];
  if (!r.Trabalhador()) return {};
  if (r.Situacao == 3) return "0418";
  std::string codigo;
  auto v = CarregarVinculo(r, codigo);
  // A link that cannot be loaded gives no warning here; marking reports it instead.
  if (!codigo.empty()) return {};
  TRescisao& resc = v->Rescisao();
  if (!SaldoVerificavel(*v, resc)) return {};
  TContaSaldoTrabalhador contas(Sessao());
  contas.CarregaRelacionados = false;
  contas.DefinirChave(v->Chave());
  // Compares whole cents, so 100.10 and 100.1000001 both become 10010 and do not differ.
  if (contas.ExisteSaldoPis2() &&
      valores::CentavosInteiros(resc.VR_SALDO_RESCISORIO) != valores::CentavosInteiros(contas.SomaSaldos()))
    return "0435";
  return {};
}

std::unique_ptr<TVinculo> TArvore::CarregarVinculo(const TRecArvore& r, std::string& codigo,
                                                   const TMemoriaVinculos* memoria) {
  // The returned link is never null, so callers can report with its key and names even when a code
  // is set.
  codigo.clear();
  auto v = std::make_unique<TVinculo>(Sessao());
  const TChaveVinculo& c = r.Chave;
  if (memoria) {
    if (memoria->PrepararVinculo(c, *v)) return v;
    // The run's memory knows the link but not its movement: a minimal object is filled with the
    // key, employer and worker name for reporting.
    if (const auto mov = memoria->MovimentacaoDesconhecida(c)) {
      v->DefinirChave(c);
      v->CarregaRelacionados = false;
      memoria->PrepararEmpresa(c.TipoInscricao, c.Inscricao, v->Empresa());
      v->Trabalhador().Nome = memoria->NomeTrabalhador(c.Pis);
      // A blank movement gives "0027", any other gives "0338".
      codigo = texto::Aparar(*mov).empty() ? "0027" : "0338";
      return v;
    }
  }
  if (v->CarregarPorChave(c)) return v;
  // A failed load that sets an error code is a database failure and throws; a failed load without
  // one means the row could not be reached through its movement.
  if (!v->CodigoErro.empty()) throw EBancoDados("Falha ao carregar o vínculo");
  // The link row is reached through its movement code: a link without a code
  // (or with one the table does not know) cannot take part.
  v->DefinirChave(c);
  const std::string mov = texto::Aparar(v->MovimentacaoArmazenada(c));
  codigo = mov.empty() ? "0027" : "0338";
  return v;
}

void TArvore::Reportar(TContexto& ctx, Modo modo, TVinculo& v, const std::string& codigo) {
  // Only the first code of a validation is kept; Validar clears CodigoErro when it starts.
  if (CodigoErro.empty()) CodigoErro = codigo;
  if (modo == ModoMensagem) {
    // Message mode shows the message "FE" plus the code as an error and writes no record.
    Utilitarios().ExibirMensagemSimples("FE" + codigo, ui::TipoMensagem::Erro);
    return;
  }
  // The responsible is obtained through Obter when a record is written, and the record goes to the
  // closing file.
  ctx.inconsistencia->Gravar(TDadosInconsistencia::DoVinculo(codigo, ctx.responsavel->Obter(), v.Chave(),
                                                             v.Empresa().RazaoSocial, v.Trabalhador().Nome),
                             ArquivoFechamento);
}

void TArvore::RegistrarInconsistencia(TVinculo& vinculo, const std::string& codigo, TResponsavelExecucao* responsavel,
                                      TInconsistencia* registro) {
  TContexto ctx(Sessao(), responsavel, registro);
  // CodigoErro is saved and restored so that recording here does not change the code of the last
  // validation.
  const std::string anterior = CodigoErro;
  Reportar(ctx, ModoInconsistencia, vinculo, codigo);
  CodigoErro = anterior;
}

bool TArvore::ValidarParticipacao(Modo modo, TNegocio* vinculo, Contexto contexto, TResponsavelExecucao* responsavel,
                                  TInconsistencia* registro, const TMemoriaVinculos* memoria) {
  // Only a TVinculo is accepted; any other business object throws.
  auto* v = dynamic_cast<TVinculo*>(vinculo);
  if (!v) throw ENegocio("Classe não instanciada ou não é uma classe do tipo TVinculo.");
  TContexto ctx(Sessao(), responsavel, registro);
  ctx.memoria = memoria;
  return Validar(ctx, modo, *v, contexto);
}

bool TArvore::Validar(TContexto& ctx, Modo modo, TVinculo& v, Contexto contexto) {
  CodigoErro.clear();
  bool ok = true;
  // Reports a failure; answers whether the validation ends here (message mode
  // stops at the first one).
  auto falhou = [&](const std::string& codigo) {
    ok = false;
    Reportar(ctx, modo, v, codigo);
    return modo == ModoMensagem;
  };

  // 1. A link flagged for the full validation passes it first.
  if (v.PendenteValidacao) {
    TVinculo completo(Sessao());
    std::string codigo;
    // A second object is loaded by key and validated, not v itself.
    if (completo.CarregarPorChave(v.Chave())) {
      bool registrou = false;
      completo.ValidarTodos(false, nullptr, codigo, registrou);
      // What the validation wrote: the mark, and a failing marked link out of the
      // movement (the object's fields are read again from its loaded row).
      v.PendenteValidacao = !codigo.empty();
      // Mirrors what the validation wrote: a failing link in state 1 is set to 0 in v too, and the
      // worker record's pending flag follows v.
      if (!codigo.empty() && v.EstadoMovimento == 1) v.EstadoMovimento = 0;
      const int i = IndiceVinculo('F', v.Chave());
      if (i >= 0) registros_[static_cast<size_t>(i)].PendenteValidacao = v.PendenteValidacao;
    } else {
      // When the link cannot be loaded, the code comes from v's movement code, blank or not.
      codigo = texto::Aparar(v.CodigoMovimentacao).empty() ? "0027" : "0338";
    }
    if (!codigo.empty()) {
      falhou(codigo);
      return false;
    }
  }

  // 2. An open movement.
  const TDataHora pagamento = Sessao().Datas().Pagamento;
  ctx.pagamento = pagamento;
  // Without an open movement, "0062" is reported and the validation stops in either mode.
  if (!TChaveVinculo::DataInformada(pagamento)) {
    falhou("0062");
    return false;
  }
  const long long diaPagamento = Dia(pagamento);

  // 3. A pending cadastral change.
  if (IndiceVinculo('C', v.Chave()) >= 0 && falhou("0139")) return false;

  // 4. Declared values.
  TRescisao& r = v.Rescisao();
  // The failure code comes from the rescission object's own check.
  if (!r.ValidarValoresInformados() && falhou(r.CodigoErro)) return false;

  // 5. Rescissions this version cannot process.
  if (TChaveVinculo::DataInformada(v.DataMovimentacao) && Dia(v.DataMovimentacao) > Dia(kUltimaRescisao) &&
      falhou("0520"))
    return false;

  // 6. Payment before the admission.
  if (TChaveVinculo::DataInformada(v.DataAdmissao) && diaPagamento < Dia(v.DataAdmissao) && falhou("0141"))
    return false;

  // 7. The bank's balances (from the run's memory when it read them).
  if (SaldoVerificavel(v, r)) {
    TMemoriaVinculos::TContas contas;
    // The run's memory answers when it holds the link; otherwise accounts 1, 2 and 3 are read from
    // the database, and a failed read throws.
    if (ctx.memoria && ctx.memoria->Contem(v.Chave())) {
      contas = ctx.memoria->Contas(v.Chave());
    } else {
      TContaSaldoTrabalhador c(Sessao());
      c.CarregaRelacionados = false;
      c.DefinirChave(v.Chave());
      if (!c.CarregarPorVinculo({1, 2, 3})) throw EBancoDados("Falha ao carregar as contas do vínculo");
      contas.temConta123 = c.TemRegistro();
      contas.gravacao = c.DT_GRAVACAO_ARQUIVO;
      // The PIS-2 balance is only asked for in responsible or employer participation and for a
      // link in state 0; otherwise saldoPis2 stays false and the sum is not read.
      const bool perguntarSaldos = contexto == Contexto::ParticiparResp || contexto == Contexto::ParticiparEmpresa;
      contas.saldoPis2 = perguntarSaldos && v.EstadoMovimento == 0 && c.ExisteSaldoPis2();
      if (contas.saldoPis2) contas.soma = c.SomaSaldos();
    }
    // An account written more than 15 days from the payment, on either side, gives "0142": written
    // on day 100 with payment on day 120 fails (20), while payment on day 110 passes (10).
    if (contas.temConta123 && TChaveVinculo::DataInformada(contas.gravacao) &&
        std::llabs(Dia(contas.gravacao) - diaPagamento) > 15 && falhou("0142"))
      return false;
    // The rescission balance and the bank's sum must agree to the cent, or "0454" is reported.
    if ((contexto == Contexto::ParticiparResp || contexto == Contexto::ParticiparEmpresa) && v.EstadoMovimento == 0 &&
        contas.saldoPis2 &&
        valores::CentavosInteiros(r.VR_SALDO_RESCISORIO) != valores::CentavosInteiros(contas.soma) && falhou("0454"))
      return false;
  }

  // 8. A rescission too far after the payment.
  if (TChaveVinculo::DataInformada(v.DataMovimentacao) && Dia(v.DataMovimentacao) - diaPagamento > 30 && falhou("0223"))
    return false;

  // 9. A dissídio after the payment.
  if (TChaveVinculo::DataInformada(r.DT_DISSIDIO) && Dia(r.DT_DISSIDIO) > diaPagamento && falhou("0420")) return false;

  // In inconsistency mode this is false when any check failed, even though all of them ran.
  return ok;
}

bool TArvore::MarcarVinculo(size_t indice, IVisaoArvore& visao, TContexto& ctx, Modo modo, Contexto contexto) {
  // A copy, because later calls change the record in place.
  const TRecArvore r = registros_[indice];
  std::string codigo;
  auto v = CarregarVinculo(r, codigo);
  // A link that cannot be loaded is not validated; CodigoErro is cleared so this code becomes the
  // command's code.
  if (!codigo.empty()) {
    CodigoErro.clear();
    Reportar(ctx, modo, *v, codigo);
    return false;
  }
  const bool ok = Validar(ctx, modo, *v, contexto);
  // The pending flag goes onto the worker record and onto the change records that follow it.
  for (size_t j = indice; j < registros_.size() && (j == indice || registros_[j].Alteracao()); ++j)
    registros_[j].PendenteValidacao = v->PendenteValidacao;
  if (!ok) {
    // The full validation takes a failing link out of the movement.
    if (v->EstadoMovimento != r.EstadoMovimento) DefinirEstadoVinculo(indice, v->EstadoMovimento, visao);
    return false;
  }
  // The mark enters the movement under its opening row's lock: a closing
  // another copy of the program committed meanwhile leaves no movement to enter.
  {
    // The lock, the date check and the write share one transaction.
    TTransacaoNegocio transacao(Sessao());
    const std::optional<TDataHora> aberta = TTravaAbertura::Travar(Sessao());
    // No opening row means the movement was closed meanwhile: the transaction is undone and "0062"
    // reported.
    if (!aberta) {
      transacao.Desfazer();
      CodigoErro.clear();
      Reportar(ctx, modo, *v, "0062");
      return false;
    }
    // An opening day that differs from the one just validated against throws, so the link is not
    // marked against another movement.
    if (datas::SoData(*aberta) != datas::SoData(ctx.pagamento))
      throw EBancoDados::OutraCopia("A data de pagamento do movimento foi alterada por outra cópia do programa.");
    // The state is written and committed; records and icon follow only after the commit.
    GravarEstado(r, 1);
    transacao.Confirmar();
  }
  DefinirEstadoVinculo(indice, 1, visao);
  return true;
}

void TArvore::MarcarEmMassa(size_t indice, TContexto& ctx, Contexto contexto, TMarcacao& m,
                            std::vector<TChaveVinculo>& aMarcar) {
  // A copy, for the same reason as in MarcarVinculo.
  const TRecArvore r = registros_[indice];
  std::string codigo;
  // Uses the run's memory, so the link is not read from the database again when the memory holds
  // it.
  auto v = CarregarVinculo(r, codigo, ctx.memoria);
  if (!codigo.empty()) {
    CodigoErro.clear();
    // Always inconsistency mode, so every link of the run is reported rather than stopping at the
    // first.
    Reportar(ctx, Modo::Inconsistencia, *v, codigo);
    m.falhou = true;
    return;
  }
  const bool ok = Validar(ctx, Modo::Inconsistencia, *v, contexto);
  // Flag and state changes are collected in m instead of applied, because the records and view
  // change only after the caller commits.
  if (v->PendenteValidacao != r.PendenteValidacao) m.pendencias.emplace_back(r.NoArvore, v->PendenteValidacao);
  if (!ok) {
    m.falhou = true;
    // The full validation took a failing link out of the movement (written).
    if (v->EstadoMovimento != r.EstadoMovimento) m.estados.emplace_back(r.NoArvore, v->EstadoMovimento);
    return;
  }
  // A link already in state 1 is not written again, but it is still listed so its record and icon
  // show 1.
  if (r.EstadoMovimento != 1) aMarcar.push_back(r.Chave);
  m.estados.emplace_back(r.NoArvore, 1);
}

TArvore::TMarcacao TArvore::PrepararMarcacao(TNoArvore no, bool incluirSituacao3, ui::IProgresso* progresso) {
  TMarcacao m;
  const int i = IndiceDoNo(no);
  if (i < 0) return m;
  // The root node (position 0) means the whole tree in the responsible context; any other node
  // means its employer, and a node with neither gives an empty result.
  const bool raiz = i == 0;
  const int e = raiz ? -1 : EmpresaDoIndice(i);
  if (!raiz && e < 0) return m;
  const Contexto contexto = raiz ? Contexto::ParticiparResp : Contexto::ParticiparEmpresa;

  // The links the run goes over, in tree order.
  std::vector<size_t> alvos;
  // From the root every record from 1 is scanned; for an employer the scan starts at it and stops
  // at the next employer.
  for (size_t j = raiz ? 1 : static_cast<size_t>(e); j < registros_.size(); ++j) {
    const TRecArvore& r = registros_[j];
    if (r.Empresa()) {
      if (!raiz && j != static_cast<size_t>(e)) break;
      m.empresas.push_back(r.NoArvore);
      continue;
    }
    // Change records, closed links and, unless asked for, links with account situation 3 are
    // skipped.
    if (!r.Trabalhador() || Fechado(r.EstadoMovimento) || (!incluirSituacao3 && r.Situacao == 3)) continue;
    alvos.push_back(j);
  }

  // What the checks ask, read once: reference tables, the links with their
  // rescissions, accounts, workers and employers.
  if (progresso) progresso->MarcarEtapa(ui::EtapaEmAndamento(1));
  TMemoriaReferencias referencias(Sessao());
  TMemoriaVinculos memoria(Sessao());
  const TRecArvore& alvo = registros_[static_cast<size_t>(raiz ? 0 : e)];
  // Only the links in states 0 and 1 of the scope are loaded, the only ones marking can touch.
  memoria.Carregar(
      raiz ? TEscopoVinculos::Todos() : TEscopoVinculos::Empresa(alvo.Chave.TipoInscricao, alvo.Chave.Inscricao),
      {0, 1});
  // The context creates its own responsible and inconsistency writer.
  TContexto ctx(Sessao(), nullptr, nullptr);
  ctx.memoria = &memoria;

  if (progresso) {
    progresso->MarcarEtapa(ui::EtapaConcluida(1));
    progresso->MarcarEtapa(ui::EtapaEmAndamento(2));
    progresso->DefinirTotalProgresso(static_cast<int64_t>(alvos.size()));
  }
  std::vector<TChaveVinculo> aMarcar;
  for (size_t j : alvos) {
    // Checked before each link. A cancelled run returns with what m collected so far and writes
    // none of the collected marks.
    if (progresso && progresso->CancelamentoSolicitado()) {
      m.cancelada = true;
      return m;
    }
    // Named pause hooks: this one is reached once, before the first link, and the next before the
    // write.
    if (j == alvos.front()) PontoDeParada("marcacao-validando");
    MarcarEmMassa(j, ctx, contexto, m, aMarcar);
    if (progresso) progresso->AvancarProgresso(false);
  }
  if (progresso) {
    progresso->MarcarEtapa(ui::EtapaConcluida(2));
    progresso->MarcarEtapa(ui::EtapaEmAndamento(3));
  }
  PontoDeParada("marcacao-gravando");
  // Writes the collected marks for the whole tree (0) or for the employer's index.
  GravarMarcacao(aMarcar, m, raiz ? 0 : static_cast<size_t>(e));
  if (progresso) progresso->MarcarEtapa(ui::EtapaConcluida(3));
  return m;
}

void TArvore::AplicarMarcacao(const TMarcacao& m, IVisaoArvore& visao) {
  // The pending flags go onto each worker record and the change records that follow it.
  for (const auto& [no, pendente] : m.pendencias) {
    const int i = IndiceDoNo(no);
    if (i < 0) continue;
    for (size_t j = static_cast<size_t>(i);
         j < registros_.size() && (j == static_cast<size_t>(i) || registros_[j].Alteracao()); ++j)
      registros_[j].PendenteValidacao = pendente;
  }
  // Link states are applied before employer states, because each employer's state is derived from
  // its link records.
  for (const auto& [no, estado] : m.estados) {
    const int i = IndiceDoNo(no);
    if (i >= 0) DefinirEstadoVinculo(static_cast<size_t>(i), estado, visao);
  }
  for (TNoArvore no : m.empresas) {
    const int e = IndiceDoNo(no);
    if (e >= 0)
      DefinirEstadoEmpresa(static_cast<size_t>(e), EstadoEmpresaPelosRegistros(static_cast<size_t>(e)), visao);
  }
}

void TArvore::GravarMarcacao(const std::vector<TChaveVinculo>& aMarcar, const TMarcacao& m, size_t inicio) {
  // Nothing to mark writes no statement.
  if (aMarcar.empty()) return;
  // The state each link of the scope has in the database before this write:
  // its record's, or 0 when the full validation took it out.
  std::unordered_set<TNoArvore> retirados;
  // Links the full validation set back to 0 are already 0 in the database even when their record
  // still says 1.
  for (const auto& [no, estado] : m.estados)
    if (estado == 0) retirados.insert(no);
  const std::unordered_set<TChaveVinculo> marcar(aMarcar.begin(), aMarcar.end());

  // Per employer: its links in state 0 that stay out (failed, or left out by
  // the warning) and how many are marked. One statement marks the employer's
  // links in state 0 but those, its count checked, so that a link another copy
  // of the program added meanwhile is never marked unchecked; an employer with
  // many left out has its links marked by key.
  struct TEmpresa {
    TChaveVinculo chave;
    std::vector<TChaveVinculo> fora, dentro;
  };
  std::vector<TEmpresa> empresas;
  // With inicio 0 every employer from position 1 is visited; otherwise only the employer at
  // inicio.
  for (size_t e = inicio == 0 ? 1 : inicio; e < registros_.size(); ++e) {
    if (!registros_[e].Empresa()) continue;
    if (inicio != 0 && e != inicio) break;
    TEmpresa empresa{TChaveVinculo::Empresa(registros_[e].Chave.TipoInscricao, registros_[e].Chave.Inscricao), {}, {}};
    for (size_t j = e + 1, fim = FimDaEmpresa(e); j < fim; ++j) {
      const TRecArvore& r = registros_[j];
      // Only workers in state 0 in the database are sorted into marked or left out.
      if (!r.Trabalhador() || !(r.EstadoMovimento == 0 || retirados.count(r.NoArvore))) continue;
      (marcar.count(r.Chave) ? empresa.dentro : empresa.fora).push_back(r.Chave);
    }
    // Employers with nothing to mark are dropped and get no statement.
    if (!empresa.dentro.empty()) empresas.push_back(std::move(empresa));
  }
  // The rows touched must equal the links counted; any difference throws and the caller's marking
  // fails.
  auto exigir = [](int64_t linhas, size_t esperadas) {
    if (linhas != static_cast<int64_t>(esperadas))
      throw EBancoDados::OutraCopia("Os vínculos mudaram enquanto eram marcados: marque-os novamente.");
  };
  const std::string sql =
      "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE IC_ESTADO_MOVIMENTO = 0";
  size_t contadas = 0;
  bool nenhumFora = true;
  for (const auto& e : empresas) {
    contadas += e.dentro.size();
    nenhumFora = nenhumFora && e.fora.empty();
  }
  // Whole tree, nothing left out anywhere and every link counted: one statement over the whole
  // table, expecting aMarcar.size() rows, so 500 passing links give one UPDATE that must touch
  // 500.
  if (inicio == 0 && nenhumFora && contadas == aMarcar.size()) {
    exigir(Sessao().ExecutarSQL(sql), aMarcar.size());
    return;
  }
  constexpr size_t kForaPorComando = 100;
  std::vector<TChaveVinculo> porChave;
  for (const auto& e : empresas) {
    // An employer with more than 100 links left out has its marked links written by key, without a
    // row count check; one with 150 left out goes this way.
    if (e.fora.size() > kForaPorComando) {
      porChave.insert(porChave.end(), e.dentro.begin(), e.dentro.end());
      continue;
    }
    // Otherwise one statement per employer: state-0 links of the employer except each left-out
    // link, which must touch exactly dentro.size() rows, for example 3 with two links excluded.
    std::string comando = sql + " AND " + e.chave.CondicaoEmpresa();
    for (const auto& f : e.fora) comando += " AND NOT (" + f.Condicao() + ")";
    exigir(Sessao().ExecutarSQL(comando), e.dentro.size());
  }
  GravarEstados(porChave, 1);
}

void TArvore::GravarEstados(const std::vector<TChaveVinculo>& chaves, int estado) {
  // Blocks of updates the engine runs in one call, each finding its link
  // through the table's unique index.
  constexpr size_t kPorBloco = 100;  // the engine allows 255 table contexts per statement
  // Each block holds up to 100 updates: 250 keys give three calls with 100, 100 and 50.
  const std::string sql =
      "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = " + std::to_string(estado) + " WHERE ";
  for (size_t inicio = 0; inicio < chaves.size(); inicio += kPorBloco) {
    std::string bloco = "EXECUTE BLOCK AS BEGIN ";
    for (size_t k = inicio; k < std::min(chaves.size(), inicio + kPorBloco); ++k)
      bloco += sql + chaves[k].Condicao() + "; ";
    Sessao().ExecutarSQL(bloco + "END");
  }
}

bool TArvore::Participar(TNoArvore no, IVisaoArvore& visao, bool incluirSituacao3) {
  if (!incluirSituacao3) return false;
  const int i = IndiceDoNo(no);
  if (i < 0) return false;
  const TRecArvore& r = registros_[static_cast<size_t>(i)];
  // Only a worker that is not closed can be marked here.
  if (!r.Trabalhador() || Fechado(r.EstadoMovimento)) return false;
  atual_ = i;
  TContexto ctx(Sessao(), nullptr, nullptr);
  // Message mode: the first failure is shown and the validation stops.
  const bool ok = MarcarVinculo(static_cast<size_t>(i), visao, ctx, Modo::Mensagem, Contexto::Participar);
  const int e = EmpresaDoIndice(i);
  // The employer's state is recomputed from the records whether or not the link was marked.
  if (e >= 0) DefinirEstadoEmpresa(static_cast<size_t>(e), EstadoEmpresaPelosRegistros(static_cast<size_t>(e)), visao);
  return ok;
}

bool TArvore::ParticiparEmpresa(TNoArvore no, IVisaoArvore& visao, bool incluirSituacao3) {
  // A node without an employer answers true without doing anything.
  if (EmpresaDoIndice(IndiceDoNo(no)) < 0) return true;
  // One transaction covers the preparation's writes and is committed before records and view
  // change; if the preparation throws, records and view stay as they were.
  TTransacaoNegocio transacao(Sessao());
  const TMarcacao m = PrepararMarcacao(no, incluirSituacao3);
  transacao.Confirmar();
  AplicarMarcacao(m, visao);
  return !m.falhou;
}

bool TArvore::ParticiparTodos(IVisaoArvore& visao, bool incluirSituacao3) {
  if (registros_.empty()) return false;
  TTransacaoNegocio transacao(Sessao());
  // The root node's record makes the preparation take the whole tree.
  const TMarcacao m = PrepararMarcacao(registros_.front().NoArvore, incluirSituacao3);
  transacao.Confirmar();
  AplicarMarcacao(m, visao);
  return m.falhou;
}

void TArvore::Desmarcar(TNoArvore no, IVisaoArvore& visao) {
  const int i = IndiceDoNo(no);
  if (i < 0 || !registros_[static_cast<size_t>(i)].Trabalhador()) return;
  const TRecArvore& r = registros_[static_cast<size_t>(i)];
  // State 0 is written whatever the current state; the employer's state is then read back from the
  // database, not from the records.
  GravarEstado(r, 0);
  DefinirEstadoVinculo(static_cast<size_t>(i), 0, visao);
  const int e = EmpresaDoIndice(i);
  if (e >= 0)
    DefinirEstadoEmpresa(static_cast<size_t>(e), EstadoEmpresa(r.Chave.TipoInscricao, r.Chave.Inscricao), visao);
}

void TArvore::RetirarEmpresa(TNoArvore no, IVisaoArvore& visao, const TEstados& estados) {
  const int e = EmpresaDoIndice(IndiceDoNo(no));
  // An unknown employer or an empty set of states does nothing.
  if (e < 0 || estados.empty()) return;
  const size_t ie = static_cast<size_t>(e);
  const TRecArvore& empresa = registros_[ie];
  std::vector<int64_t> lista(estados.begin(), estados.end());
  // One statement sets every link of the employer in those states to 0.
  Sessao().ExecutarSQL("UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE " +
                       empresa.Chave.CondicaoEmpresa() + " AND IC_ESTADO_MOVIMENTO IN (" + U::ListaInteiros(lista) +
                       ")");
  for (size_t i = ie + 1, fim = FimDaEmpresa(ie); i < fim; ++i)
    if (registros_[i].Trabalhador() && Contem(estados, registros_[i].EstadoMovimento))
      DefinirEstadoVinculo(i, 0, visao);
  // Not simply 0: links outside the set (closed ones when unmarking) still count.
  DefinirEstadoEmpresa(ie, EstadoEmpresaPelosRegistros(ie), visao);
}

void TArvore::RetirarTodos(IVisaoArvore& visao, const TEstados& estados) {
  // An empty set of states writes nothing.
  if (estados.empty()) return;
  // One statement for every link; the records and their employers follow.
  Sessao().ExecutarSQL(
      "UPDATE ZQMTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE IC_ESTADO_MOVIMENTO IN (" +
      U::ListaInteiros(std::vector<int64_t>(estados.begin(), estados.end())) + ")");
  for (size_t i = 1; i < registros_.size(); ++i)
    if (registros_[i].Trabalhador() && Contem(estados, registros_[i].EstadoMovimento))
      DefinirEstadoVinculo(i, 0, visao);
  // Every employer is recomputed only after all link records are updated.
  for (size_t i = 1; i < registros_.size(); ++i)
    if (registros_[i].Empresa()) DefinirEstadoEmpresa(i, EstadoEmpresaPelosRegistros(i), visao);
}

void TArvore::Fechar(TNoArvore no, IVisaoArvore& visao) {
  const int i = IndiceDoNo(no);
  if (i < 0 || !registros_[static_cast<size_t>(i)].Trabalhador()) return;
  // State 2 is written and shown for a single worker link.
  GravarEstado(registros_[static_cast<size_t>(i)], 2);
  DefinirEstadoVinculo(static_cast<size_t>(i), 2, visao);
}

void TArvore::AtualizarEstadoEmpresa(TNoArvore no, IVisaoArvore& visao) {
  const int e = EmpresaDoIndice(IndiceDoNo(no));
  if (e < 0) return;
  DefinirEstadoEmpresa(static_cast<size_t>(e), EstadoEmpresaPelosRegistros(static_cast<size_t>(e)), visao);
}

void TArvore::ApagarAbertura() {
  // Deletes every opening row and clears the session's payment date.
  Sessao().ExecutarSQL("DELETE FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
  Sessao().Datas().Pagamento = DataNula;
}

// ------------------------------------------------------ closing withdrawal

void TArvore::RemoverAlteracoes(IVisaoArvore& visao, const std::function<bool(const TRecArvore&)>& escolher) {
  // The current record is remembered by node and found again afterwards, since removals shift
  // positions.
  const TNoArvore atual = TemAtual() ? Atual().NoArvore : TNoArvore{};
  std::vector<TId> escolhidos;
  // Ids are collected first and each position read again just before its removal, because every
  // removal shifts the records after it.
  for (auto it = registros_.begin(); it != registros_.end(); ++it)
    if (it->Alteracao() && escolher(*it)) escolhidos.push_back(it.Id());
  for (TId id : escolhidos) {
    const TNoArvore no = registros_.Registro(id).NoArvore;
    if (visao.Existe(no)) visao.Remover(no);
    // Desindexed while the record can still be read, then removed.
    Desindexar(id);
    const size_t i = registros_.Posicao(id);
    registros_.Remover(i, i + 1);
  }
  atual_ = atual ? IndiceDoNo(atual) : -1;
}

void TArvore::RetirarFechamento(TNoArvore no, IVisaoArvore& visao) {
  const int i = IndiceDoNo(no);
  if (i < 0) return;
  const TRecArvore alvo = registros_[static_cast<size_t>(i)];
  // Below the root only employers and workers are accepted; change nodes return at once.
  if (i > 0 && !alvo.Empresa() && !alvo.Trabalhador()) return;
  const TEscopoVinculos escopo = i == 0 ? TEscopoVinculos::Todos()
                                 : alvo.Empresa()
                                     ? TEscopoVinculos::Empresa(alvo.Chave.TipoInscricao, alvo.Chave.Inscricao)
                                     : TEscopoVinculos::Vinculo(alvo.Chave);
  // What the view showed, to be put back when the database is rolled back.
  const TArrArvore anteriores = registros_;
  // The records are copied before any write so they can be put back if anything below throws.
  TIbxUtils& sessao = Sessao();
  try {
    TTransacaoNegocio transacao(sessao);
    // One change of participation at a time (the open movement's row, when a
    // movement is open).
    TTravaAbertura::Travar(sessao);
    PontoDeParada("retirada-gravando");
    TRescisao rescisao(sessao);
    // A failure to clear the computed values throws with the rescission's code, so nothing below
    // runs.
    if (!rescisao.LimparValoresCalculados(escopo))
      throw EBancoDados("Falha ao retirar a participação de movimento (" + rescisao.CodigoErro + ")");
    // Only the links this withdrawal opens again (closed or guide processed),
    // before their state changes: the other links' rows are not touched, so a
    // closing another copy of the program runs meanwhile is not disturbed.
    AtualizarComplementos(escopo, {2, 3});
    // States 2 and 3 go back to 0 for the whole tree, the employer or the single worker.
    if (i == 0) {
      RetirarTodos(visao, {2, 3});
    } else if (alvo.Empresa()) {
      RetirarEmpresa(no, visao, {2, 3});
      AtualizarEstadoEmpresa(no, visao);
    } else {
      Desmarcar(no, visao);
    }
    // The scope's cadastral changes are deleted within the same transaction.
    ExcluirAlteracoes(escopo);
    transacao.Confirmar();
  } catch (...) {
    // Icons are restored from the copy; the root is skipped by address because it carries the
    // responsible icon, not an employer's.
    for (const auto& r : anteriores) {
      if (!visao.Existe(r.NoArvore)) continue;
      if (r.Trabalhador())
        visao.DefinirIcone(r.NoArvore, IconeTrabalhador(r.EstadoMovimento));
      else if (&r != &anteriores.front() && r.Empresa())
        visao.DefinirIcone(r.NoArvore, IconeEmpresa(r.EstadoMovimento));
    }
    // The current node is taken from the records before they are replaced, then found again in the
    // copy.
    const TNoArvore atual = TemAtual() ? Atual().NoArvore : TNoArvore{};
    registros_ = anteriores;
    Reindexar();
    atual_ = atual ? IndiceDoNo(atual) : -1;
    // Rethrows, so the caller still sees the failure after the view is put back.
    throw;
  }
  // The cadastral changes of the scope are gone: so are their nodes.
  RemoverAlteracoes(visao, [&](const TRecArvore& r) { return escopo.Contem(r.Chave); });
}

void TArvore::AtualizarComplementos(const TEscopoVinculos& escopo, const TEstados& estados) {
  // The deposits carry the JAM of the current edition again now that their links
  // are open; a complement whose deposit cannot be computed (372) keeps its row.
  TComplementoSaldo complementos(Sessao());
  // Only a database error aborts the recalculation; other failure codes let the withdrawal go on.
  // A failure in the totals always throws.
  if (!complementos.RecalcularComplementos(escopo, estados) && complementos.CodigoErro == CodigoErroBanco)
    throw EBancoDados("Falha ao recalcular os complementos de saldo");
  if (!complementos.AtualizarTotais(escopo, estados))
    throw EBancoDados("Falha ao atualizar os totais dos complementos");
}

void TArvore::ExcluirAlteracoes(const TEscopoVinculos& escopo) {
  // Deletes the scope's cadastral changes through TAlteracaoCadastral.
  TAlteracaoCadastral(Sessao()).ExcluirDoEscopo(escopo);
}

// --------------------------------------------------------- edits in step

TNoArvore TArvore::IncluirNo(IVisaoArvore& visao, TNoArvore pai, const std::string& texto, const TRecArvore& registro,
                             int icone) {
  // The current node is remembered because the insertion may shift positions.
  const TNoArvore atual = TemAtual() ? Atual().NoArvore : TNoArvore{};
  TRecArvore rec = registro;
  rec.NoArvore = visao.Adicionar(pai, texto, ChaveNoDe(rec), icone);
  TId id;
  if (!pai) {
    // Without a parent the record is inserted at position 0 and becomes the root.
    id = registros_.Inserir(0, rec);
  } else if (rec.Trabalhador() || rec.Alteracao()) {
    // The parent is used when it is an employer; otherwise the employer is found by the record's
    // key.
    int e = IndiceDoNo(pai);
    if (e < 0 || !registros_[static_cast<size_t>(e)].Empresa())
      e = IndiceEmpresa(rec.Chave.TipoInscricao, rec.Chave.Inscricao);
    // The record goes at the end of its employer's block; with no employer found (e not above 0)
    // it goes at the end of the list.
    const size_t pos = e > 0 ? FimDaEmpresa(static_cast<size_t>(e)) : registros_.size();
    id = registros_.Inserir(pos, rec);
  } else {
    id = registros_.push_back(rec);
  }
  Indexar(id);
  // A new worker also renames the other nodes of its PIS to this text.
  if (rec.Trabalhador()) RenomearMesmoPis(visao, rec.Chave.Pis, rec.NoArvore, texto);
  atual_ = atual ? IndiceDoNo(atual) : -1;
  return rec.NoArvore;
}

void TArvore::RenomearNo(IVisaoArvore& visao, TNoArvore no, const std::string& texto, int tipo, int64_t inscricao) {
  const int i = IndiceDoNo(no);
  if (i < 0) return;
  visao.Renomear(no, texto);
  TRecArvore& r = registros_[static_cast<size_t>(i)];
  // Node type "A": the root and the employer node show the same name, whichever of the two was
  // renamed.
  if (r.TipoNo == "A") {
    // The responsible that is also an employer: the root and its employer node
    // show the same name.
    const TNoArvore raiz = registros_.front().NoArvore;
    if (raiz != no && visao.Existe(raiz)) visao.Renomear(raiz, texto);
    if (i == 0) {
      const int e = IndiceEmpresa(r.Chave.TipoInscricao, r.Chave.Inscricao);
      if (e > 0) visao.Renomear(registros_[static_cast<size_t>(e)].NoArvore, texto);
    }
  }
  // A positive type and inscription on an employer below the root mean its key changes too.
  if (r.Empresa() && i > 0 && tipo > 0 && inscricao > 0) {
    const int tipoAnterior = r.Chave.TipoInscricao;
    const int64_t inscricaoAnterior = r.Chave.Inscricao;
    // The key changes under the indexes: each record leaves them and comes back.
    const auto mudarChave = [&](size_t j) {
      const TId id = registros_.Id(j);
      TRecArvore& m = registros_.Registro(id);
      Desindexar(id);
      m.Chave.TipoInscricao = tipo;
      m.Chave.Inscricao = inscricao;
      Indexar(id);
      if (visao.Existe(m.NoArvore)) visao.DefinirChave(m.NoArvore, ChaveNoDe(m));
    };
    const size_t fim = FimDaEmpresa(static_cast<size_t>(i));
    // The employer and every worker and change in its block get the new employer part; the block's
    // end is computed before any key changes.
    for (size_t j = static_cast<size_t>(i); j < fim; ++j) mudarChave(j);
    const TRecArvore& raiz = registros_.front();
    // The root follows only when it carried the old employer key.
    if (r.TipoNo == "A" && raiz.Chave.TipoInscricao == tipoAnterior && raiz.Chave.Inscricao == inscricaoAnterior)
      mudarChave(0);
  }
  if (r.Trabalhador()) RenomearMesmoPis(visao, r.Chave.Pis, no, texto);
}

void TArvore::ExcluirNo(IVisaoArvore& visao, TNoArvore no) {
  const int i = IndiceDoNo(no);
  if (i < 0) return;
  const TNoArvore atual = TemAtual() ? Atual().NoArvore : TNoArvore{};
  const size_t ii = static_cast<size_t>(i);
  const TRecArvore r = registros_[ii];
  TNoArvore empresa;
  // Deleting the root empties the whole tree.
  if (i == 0) {
    registros_.clear();
    Reindexar();
  } else {
    size_t fim = ii + 1;
    if (r.Empresa()) {
      fim = FimDaEmpresa(ii);
    } else {
      // A worker takes the change records that follow it; a change record goes alone.
      if (r.Trabalhador())
        while (fim < registros_.size() && registros_[fim].Alteracao()) ++fim;
      const int e = EmpresaDoIndice(i);
      if (e > 0) empresa = registros_[static_cast<size_t>(e)].NoArvore;
    }
    // Every record in [ii, fim) leaves the maps while its id is still valid, then the range is
    // removed.
    for (size_t j = ii; j < fim; ++j) Desindexar(registros_.Id(j));
    registros_.Remover(ii, fim);
  }
  if (visao.Existe(no)) visao.Remover(no);
  // The employer's state is recomputed only after a worker is removed.
  if (empresa && r.Trabalhador()) AtualizarEstadoEmpresa(empresa, visao);
  atual_ = atual ? IndiceDoNo(atual) : -1;
}

// Sorts the view only; the records keep their order.
void TArvore::Reordenar(IVisaoArvore& visao) { visao.Ordenar({}); }

void TArvore::AtualizarResponsavel(IVisaoArvore& visao, int tipo, int64_t inscricao, const std::string& estado,
                                   const std::string& texto) {
  if (registros_.empty()) return;
  // Does nothing when key and node type are already right; otherwise the record leaves the maps,
  // changes, returns, and the view gets the new key.
  const auto mudar = [&](size_t j, const TChaveVinculo& chave, const std::string& tipoNo) {
    const TId id = registros_.Id(j);
    TRecArvore& r = registros_.Registro(id);
    if (r.Chave == chave && r.TipoNo == tipoNo) return;
    Desindexar(id);
    r.Chave = chave;
    r.TipoNo = tipoNo;
    Indexar(id);
    if (visao.Existe(r.NoArvore)) visao.DefinirChave(r.NoArvore, ChaveNoDe(r));
  };
  for (size_t j = 1; j < registros_.size(); ++j) {
    const TRecArvore& r = registros_[j];
    if (!r.Empresa()) continue;
    // An employer becomes "A" only when the new responsible is "A" and has this employer's key;
    // every other employer becomes "E".
    const bool doResponsavel = estado == "A" && r.Chave.TipoInscricao == tipo && r.Chave.Inscricao == inscricao;
    mudar(j, r.Chave, doResponsavel ? "A" : "E");
    // The responsible that is also an employer shows one name on both nodes.
    const TNoArvore no = registros_[j].NoArvore;
    if (doResponsavel && visao.Existe(no) && visao.Texto(no) != texto) visao.Renomear(no, texto);
  }
  // The root takes the responsible's employer key and state.
  mudar(0, TChaveVinculo::Empresa(tipo, inscricao), estado);
  const TNoArvore raiz = registros_.front().NoArvore;
  if (visao.Existe(raiz) && visao.Texto(raiz) != texto) visao.Renomear(raiz, texto);
}

void TArvore::EsquecerSituacaoConta(const std::vector<TChaveVinculo>& vinculos) {
  // -1 is the value the build gives when no situation is known, so these links stop raising the
  // situation-3 warnings.
  const std::unordered_set<TChaveVinculo> sem(vinculos.begin(), vinculos.end());
  for (size_t i = 0; i < registros_.size(); ++i) {
    TRecArvore& r = registros_.Registro(registros_.Id(i));
    if ((r.Trabalhador() || r.Alteracao()) && sem.count(r.Chave)) r.Situacao = -1;
  }
}

TNoArvore TArvore::PrimeiroTrabalhadorNaoFechado() const {
  // An empty tree or a root alone answers no node; otherwise the first worker in tree order whose
  // state is not 2.
  if (registros_.size() <= 1) return {};
  for (const auto& r : registros_)
    if (r.Trabalhador() && r.EstadoMovimento != 2) return r.NoArvore;
  return {};
}

}  // namespace tuvo
