#include "persistence/IbxUtils.h"

#include <thread>

#include "base/Datas.h"
#include "persistence/ComandoPreparado.h"
#include "persistence/ComandoSQL.h"
#include "persistence/EBancoDados.h"
#include "persistence/MemoriaReferencias.h"

namespace tuvo {

namespace {

std::string Hora(TDataHora t) { return datas::Formatar("hh:nn:ss.zzz", t); }

// The values as a prepared statement takes them: nullptr for NULL.
std::vector<const std::string*> Ponteiros(const std::vector<std::optional<std::string>>& valores) {
  std::vector<const std::string*> ponteiros;
  ponteiros.reserve(valores.size());
  for (const auto& v : valores) ponteiros.push_back(v ? &*v : nullptr);
  return ponteiros;
}

}  // namespace

TIbxUtils::TIbxUtils() = default;

TIbxUtils::~TIbxUtils() {
  try {
    Encerrar();
  } catch (...) {
  }
}

bool TIbxUtils::EmTransacao() const { return transacao_ && transacao_->Ativa(); }

void TIbxUtils::PrepararConexao() {
  parametros_.caminho = CaminhoBanco;
  parametros_.usuario = Usuario;
  parametros_.senha = Senha;
}

void TIbxUtils::Conectar() {
  Conectado = false;
  PrepararConexao();
  preparados_.clear();
  if (transacao_) transacao_.reset();
  conexao_.reset();
  EsquecerTabelas();
  conexao_ = TConexaoFb::Anexar(parametros_);
  transacao_ = std::make_unique<TTransacaoFb>(*conexao_);
  transacao_->DefinirEsperaTrava(EsperaSondagem);
  Conectado = true;
}

TConexaoFb& TIbxUtils::Conexao() {
  if (!conexao_) throw EBancoDados("Banco de dados não conectado");
  return *conexao_;
}

void TIbxUtils::IniciarTransacao() { IniciarTransacao(IsolamentoTransacao::Instantaneo); }

void TIbxUtils::IniciarTransacao(IsolamentoTransacao isolamento) {
  Conexao();
  if (transacao_->Ativa()) return;
  transacao_->Iniciar(isolamento);
  inicioTransacao_ = contador_.load();
}

IsolamentoTransacao TIbxUtils::Isolamento() const {
  return transacao_ ? transacao_->Isolamento() : IsolamentoTransacao::Instantaneo;
}

void TIbxUtils::ConfirmarTransacao() {
  Conexao();
  EncerrouTransacao();
  transacao_->Confirmar();
}

void TIbxUtils::DesfazerTransacao() {
  Conexao();
  EncerrouTransacao();
  transacao_->Desfazer();
}

void TIbxUtils::EncerrouTransacao() {
  if (!tabelasAlteradas_) return;
  tabelasAlteradas_ = false;
  EsquecerTabelas();
}

void TIbxUtils::EsquecerTabelas() { tabelas_.clear(); }

void TIbxUtils::TabelasAlteradas() {
  EsquecerTabelas();
  if (EmTransacao()) tabelasAlteradas_ = true;
}

PResultado TIbxUtils::ConsultarTabela(const std::string& sql) {
  if (tabelasAlteradas_) return AbrirConsulta(sql);
  auto it = tabelas_.find(sql);
  if (it == tabelas_.end()) it = tabelas_.emplace(sql, AbrirConsulta(sql)).first;
  auto copia = std::make_unique<TResultado>(*it->second);
  copia->Primeiro();
  return copia;
}

void TIbxUtils::Encerrar() {
  // Prepared statements go while their connection is still attached.
  preparados_.clear();
  tabelasAlteradas_ = false;
  EsquecerTabelas();
  if (transacao_ && transacao_->Ativa()) transacao_->Desfazer();
  transacao_.reset();
  if (conexao_) conexao_->Desanexar();
  conexao_.reset();
  Conectado = false;
}

void TIbxUtils::CancelarOperacao() {
  if (conexao_) conexao_->Cancelar();
}

void TIbxUtils::DescartarCancelamento() {
  if (conexao_) conexao_->DescartarCancelamento();
}

std::string TIbxUtils::UltimaMensagemErro() const {
  if (!ultimoErro_) return {};
  try {
    std::rethrow_exception(ultimoErro_);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "erro desconhecido";
  }
}

PResultado TIbxUtils::AbrirConsulta(const std::string& sql) {
  Conexao();
  return Consultar(sql, *transacao_);
}

PResultado TIbxUtils::ConsultarReferencia(const std::string& sql) {
  return memoriaReferencias_ ? memoriaReferencias_->Consultar(sql) : AbrirConsulta(sql);
}

PResultado TIbxUtils::AbrirConsulta(const std::string& sql, TComandoSQL& comando) {
  return Consultar(sql, comando.Transacao());
}

PResultado TIbxUtils::Consultar(const std::string& sql, TTransacaoFb& tra) {
  PResultado res;
  Ler(
      sql, tra, [&] { res = tra.Conexao().Consultar(tra, sql); }, true);
  return res;
}

void TIbxUtils::Percorrer(const std::string& sql, TComandoSQL* comando, bool decimaisExatos,
                          const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                          const std::function<void(std::vector<TValor>&)>& linhaLida) {
  if (!comando) Conexao();
  TTransacaoFb& tra = comando ? comando->Transacao() : *transacao_;
  Ler(
      sql, tra, [&] { tra.Conexao().Percorrer(tra, sql, decimaisExatos, colunasLidas, linhaLida); }, false);
}

void TIbxUtils::RegistrarFalha(const std::exception& erro) {
  ultimoErro_ = std::current_exception();
  if (const auto* e = dynamic_cast<const EBancoDados*>(&erro); e && e->Concorrencia()) {
    ultimaConcorrencia_ = ultimoErro_;
    concorrencia_.store(contador_.load());
  }
}

bool TIbxUtils::Repetir(const EBancoDados& erro, const TTransacaoFb& tra, bool jaAtiva,
                        std::chrono::steady_clock::duration duracao, std::chrono::steady_clock::time_point limite,
                        bool& esperou) const {
  using namespace std::chrono;
  esperou = false;
  if (!erro.Concorrencia() || steady_clock::now() >= limite) return false;
  // The engine gave up waiting: the other copy still holds the row. The
  // engine counts its wait in whole seconds, so it ends after more than
  // EsperaTrava - 1 seconds; a conflict met sooner is a commit of the other
  // copy (one met later than that only costs another run). A statement that
  // ran much longer than a wait failed for its own work.
  const auto espera = seconds(tra.EsperaTrava());
  esperou = duracao >= espera - milliseconds(1100) && duracao <= espera + milliseconds(1500);
  if (esperou) return true;
  // The other copy committed the row: a transaction that reads the latest
  // rows, or the statement's own, takes it now.
  return erro.TravaOcupada() && (!jaAtiva || tra.Isolamento() == IsolamentoTransacao::LeituraConfirmada);
}

template <class Tentativa>
auto TIbxUtils::Aguardando(TTransacaoFb& tra, bool jaAtiva, Tentativa&& tentativa) -> decltype(tentativa()) {
  using namespace std::chrono;
  const auto limite = steady_clock::now() + EsperaMaxima;
  bool aguardando = false;
  struct TFim {
    TIbxUtils& s;
    bool& aguardando;
    ~TFim() {
      if (aguardando && s.AguardandoOutraCopia) s.AguardandoOutraCopia(false);
    }
  } fim{*this, aguardando};
  for (int vez = 1;; ++vez) {
    const auto inicio = steady_clock::now();
    try {
      return tentativa();
    } catch (const EBancoDados& e) {
      bool esperou = false;
      const bool rep = vez < 1000 && Repetir(e, tra, jaAtiva, steady_clock::now() - inicio, limite, esperou);
      if (!rep) throw;
      if (esperou && !aguardando) {
        aguardando = true;
        if (AguardandoOutraCopia) AguardandoOutraCopia(true);
      }
      // A row committed under a transaction that reads the latest rows: the
      // next run takes it; a tight loop gives the other copy no time.
      if (!esperou) std::this_thread::sleep_for(milliseconds(std::min(vez, 50)));
    }
  }
}

template <class Acao>
void TIbxUtils::Ler(const std::string& sql, TTransacaoFb& tra, Acao&& acao, bool repetivel) {
  const bool jaAtiva = tra.Ativa();
  ++contador_;
  ++contadorConsultas_;
  try {
    const TDataHora inicio = datas::Agora();
    if (!jaAtiva) tra.Iniciar();
    // Only a query whose rows nobody has seen yet runs again (a lock taken
    // with the rows).
    if (repetivel)
      Aguardando(tra, jaAtiva, [&] {
        if (!tra.Ativa()) tra.Iniciar();
        try {
          acao();
        } catch (const EBancoDados&) {
          if (!jaAtiva && tra.Ativa()) tra.Desfazer();
          throw;
        }
      });
    else
      acao();
    const TDataHora fim = datas::Agora();
    if (LogSQL) {
      const double diferenca = fim > inicio ? fim - inicio : 0.0;
      GravarLog(sql + "\rTempo " + Hora(inicio) + " a " + Hora(fim) + " Diferença " + Hora(diferenca), nullptr);
    }
    if (!jaAtiva) tra.Confirmar();
  } catch (const std::exception& e) {
    RegistrarFalha(e);
    // Roll back before logging: a log that cannot be written must not leave the
    // transaction this call opened behind.
    if (!jaAtiva && tra.Ativa()) {
      try {
        tra.Desfazer();
      } catch (...) {
      }
    }
    if (LogSQL) {
      try {
        GravarLog(sql, &e);
      } catch (...) {
      }
    }
    throw;
  }
}

int64_t TIbxUtils::ExecutarSQL(const std::string& sql, TComandoSQL* comando) {
  if (comando) return Executar(sql, comando->Transacao());
  Conexao();
  return Executar(sql, *transacao_);
}

template <class Acao>
int64_t TIbxUtils::Escrever(const std::string& sql, TTransacaoFb& tra, Acao&& acao, const std::string& textoLog) {
  const bool jaAtiva = tra.Ativa();
  ++contador_;
  // A statement that writes a reference table: the kept answers go, and none
  // is kept until the session's transaction ends (it may be rolled back).
  if (sql.find("ZQMTBT") != std::string::npos || sql.find("zqmtbt") != std::string::npos) {
    EsquecerTabelas();
    if (jaAtiva || &tra != transacao_.get()) tabelasAlteradas_ = true;
  }
  try {
    const int64_t linhas = Aguardando(tra, jaAtiva, [&] {
      if (!jaAtiva) tra.Iniciar();
      try {
        return acao();
      } catch (const EBancoDados&) {
        // The statement's own transaction goes with it; the next run starts another.
        if (!jaAtiva && tra.Ativa()) tra.Desfazer();
        throw;
      }
    });
    if (LogSQL) GravarLog(textoLog, nullptr);
    if (!jaAtiva) tra.Confirmar();
    return linhas;
  } catch (const std::exception& e) {
    if (!jaAtiva && tra.Ativa()) {
      try {
        tra.Desfazer();
      } catch (...) {
      }
    }
    RegistrarFalha(e);
    if (LogSQL) {
      try {
        GravarLog(textoLog, &e);
      } catch (...) {
      }
    }
    throw;
  }
}

int64_t TIbxUtils::Executar(const std::string& sql, TTransacaoFb& tra) {
  return Escrever(
      sql, tra, [&] { return tra.Conexao().Executar(tra, sql); }, sql);
}

int64_t TIbxUtils::ExecutarParametros(const std::string& sql, const std::vector<std::optional<std::string>>& valores) {
  Conexao();
  TTransacaoFb& tra = *transacao_;
  const auto ponteiros = Ponteiros(valores);
  std::string textoLog;
  if (LogSQL) {
    textoLog = sql + "\rValores:";
    for (const auto& v : valores) textoLog += v ? " '" + *v + "'" : std::string(" NULL");
  }
  return Escrever(
      sql, tra, [&] { return Preparado(sql).Executar(ponteiros); }, textoLog);
}

void TIbxUtils::PercorrerParametros(const std::string& sql, const std::vector<std::optional<std::string>>& valores,
                                    const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                                    const std::function<void(std::vector<TValor>&)>& linhaLida) {
  Conexao();
  const auto ponteiros = Ponteiros(valores);
  Ler(
      sql, *transacao_, [&] { Preparado(sql).Percorrer(ponteiros, colunasLidas, linhaLida); }, false);
}

TComandoPreparado& TIbxUtils::Preparado(const std::string& sql) {
  // Prepared inside the transaction: the engine needs one to prepare.
  auto it = preparados_.find(sql);
  if (it == preparados_.end())
    it = preparados_.emplace(sql, std::make_unique<TComandoPreparado>(*conexao_, *transacao_, sql)).first;
  return *it->second;
}

}  // namespace tuvo
