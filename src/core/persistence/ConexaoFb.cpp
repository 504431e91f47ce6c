/*
 * Wraps one engine attachment and turns the engine's fetched message buffers into the program's
 * values. Anexar and Criar build a connection parameter block with Dpb and attach or create
 * through the master interface, which MestreFb hands out only after the engine folder is prepared.
 * Executar and Percorrer prepare SQL text on the attachment. Percorrer and prepared statements
 * both end in LerLinhas, which reads the output metadata once, reports the columns, then decodes
 * each fetched row by engine type into one reused row vector. Dates and times become day counts of
 * the program's calendar, and scaled integers become doubles or exact text.
 */
#include "persistence/ConexaoFb.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Texto.h"
#include "persistence/AmbienteMotor.h"
#include "persistence/EBancoDados.h"
#include "persistence/ReferenciaFb.h"
#include "persistence/StatusFb.h"
#include "persistence/TransacaoFb.h"

using namespace Firebird;

namespace tuvo {

namespace {

// Day 0 of the program's count (30/12/1899) in the engine's count (from 17/11/1858).
constexpr int kDeslocamentoData = 15018;

// Every connection asks for UTF-8 text. Only a new file also gets the page size, the WIN1252
// storage charset and dialect 3. The builder's bytes are copied into the vector because the
// builder is released when this function returns.
std::vector<unsigned char> Dpb(const TParametrosConexao& p, bool criar) {
  TStatusFb st;
  TReferenciaFb<IXpbBuilder> dpb(MestreFb()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
  dpb->insertString(&st, isc_dpb_user_name, p.usuario.c_str());
  dpb->insertString(&st, isc_dpb_password, p.senha.c_str());
  dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
  if (criar) {
    dpb->insertInt(&st, isc_dpb_page_size, 8192);
    dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
  }
  const unsigned char* b = dpb->getBuffer(&st);
  return std::vector<unsigned char>(b, b + dpb->getBufferLength(&st));
}

// A negative scale marks a NUMERIC or DECIMAL stored as an integer, so SQL_LONG at scale -2 is
// Decimal and at scale 0 is Inteiro. Any type not listed, blobs included, counts as text.
TipoColuna TipoDe(unsigned tipo, int escala, unsigned subtipo) {
  switch (tipo) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
      return escala < 0 ? TipoColuna::Decimal : TipoColuna::Inteiro;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return TipoColuna::Real;
    case SQL_TYPE_DATE:
      return TipoColuna::Data;
    case SQL_TIMESTAMP:
      return TipoColuna::DataHora;
    case SQL_TYPE_TIME:
      return TipoColuna::Hora;
    case SQL_BOOLEAN:
      return TipoColuna::Booleano;
    default:
      return TipoColuna::Texto;
  }
}

// Example: 12345 at scale -2 is divided by 100 and gives 123.45.
double Escalar(int64_t v, int escala) {
  if (escala >= 0) return static_cast<double>(v);
  // Divide by an exact power of ten so the result is the double nearest the decimal.
  return static_cast<double>(v) / std::pow(10.0, -escala);
}

// An integer column of the message buffer: the integer, or the decimal its
// scale makes of it.
// The exact decimal text of a scaled integer: "-1234.50" for -123450 at scale
// -2 (every digit of the scale kept).
std::string DecimalTexto(int64_t v, int escala) {
  const bool negativo = v < 0;
  // Negating in unsigned arithmetic keeps the lowest int64 value representable.
  const uint64_t absoluto = negativo ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::string digitos = std::to_string(absoluto);
  const size_t casas = static_cast<size_t>(-escala);
  // Example: v=5 at scale -2 gives the digits "5", which are no longer than the two places and so
  // are padded to "005"; the point then makes "0.05".
  if (digitos.size() <= casas) digitos.insert(0, casas + 1 - digitos.size(), '0');
  digitos.insert(digitos.size() - casas, 1, '.');
  return negativo ? "-" + digitos : digitos;
}

// An integer column of the message buffer: the integer, or the decimal its
// scale makes of it (as a double, or as its exact text).
template <class T>
TValor Inteiro(const unsigned char* p, int escala, bool decimalExato) {
  // memcpy reads the value without needing the buffer offset to be aligned for T.
  T v;
  std::memcpy(&v, p, sizeof v);
  if (escala < 0) {
    if (decimalExato) return DecimalTexto(v, escala);
    return Escalar(v, escala);
  }
  return static_cast<int64_t>(v);
}

std::string LerBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id) {
  TStatusFb st;
  TReferenciaFb<IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
  std::string r;
  char buf[16384];
  // Reads segments of up to 16384 bytes until the engine answers neither a full nor a partial
  // segment, which ends the blob. Partial segments still carry data and are appended.
  for (;;) {
    unsigned lidos = 0;
    int rc = blob->getSegment(&st, sizeof buf, buf, &lidos);
    if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
      r.append(buf, lidos);
    } else {
      break;
    }
  }
  blob->close(&st);
  // close releases the interface on success, so Soltar drops the reference without a second
  // release.
  blob.Soltar();
  return r;
}

}  // namespace

bool EBancoDados::Cancelada() const { return codigoMotor_ == isc_cancelled; }

EBancoDados EBancoDados::OutraCopia(const std::string& mensagem) {
  EBancoDados e(mensagem);
  e.outraCopia_ = true;
  return e;
}

bool EBancoDados::TravaOcupada() const {
  // A lock time-out arrives as a deadlock with the update conflict behind it.
  return codigoMotor_ == isc_deadlock || codigoMotor_ == isc_update_conflict || codigoMotor_ == isc_lock_conflict ||
         codigoMotor_ == isc_lock_timeout;
}

// Counts a key violation, a busy lock, or the mark set by OutraCopia, which carries no engine
// code.
bool EBancoDados::Concorrencia() const {
  return outraCopia_ || TravaOcupada() || codigoMotor_ == isc_no_dup || codigoMotor_ == isc_unique_key_violation;
}

IMaster* MestreFb() {
  // A function-local static is initialised once, so Preparar runs before the first call into the
  // client library. If it throws, the initialisation is not complete and the next call tries
  // again.
  static IMaster* mestre = [] {
    TAmbienteMotor::Preparar();
    return fb_get_master_interface();
  }();
  return mestre;
}

TConexaoFb::TConexaoFb(TReferenciaFb<IAttachment> att) : att_(std::move(att)) {}

TConexaoFb::~TConexaoFb() {
  try {
    Desanexar();
  } catch (...) {
  }
}

std::unique_ptr<TConexaoFb> TConexaoFb::Anexar(const TParametrosConexao& p) {
  return ProtegerFb([&] {
    TStatusFb st;
    const auto dpb = Dpb(p, false);
    TReferenciaFb<IProvider> prov(MestreFb()->getDispatcher());
    TReferenciaFb<IAttachment> att(
        prov->attachDatabase(&st, p.caminho.c_str(), static_cast<unsigned>(dpb.size()), dpb.data()));
    return std::unique_ptr<TConexaoFb>(new TConexaoFb(std::move(att)));
  });
}

std::unique_ptr<TConexaoFb> TConexaoFb::Criar(const TParametrosConexao& p) {
  return ProtegerFb([&] {
    TStatusFb st;
    const auto dpb = Dpb(p, true);
    TReferenciaFb<IProvider> prov(MestreFb()->getDispatcher());
    TReferenciaFb<IAttachment> att(
        prov->createDatabase(&st, p.caminho.c_str(), static_cast<unsigned>(dpb.size()), dpb.data()));
    return std::unique_ptr<TConexaoFb>(new TConexaoFb(std::move(att)));
  });
}

void TConexaoFb::Desanexar() {
  if (!att_) return;
  // A failed detach (the connection already broken) releases the handle all the same.
  TReferenciaFb<IAttachment> a = std::move(att_);
  try {
    TStatusFb st;
    a->detach(&st);  // releases the interface on success
    a.Soltar();
  } catch (const FbException&) {
  }
}

void TConexaoFb::Cancelar() {
  if (!att_) return;
  try {
    TStatusFb st;
    // fb_cancel_raise fails the call that is running. An error here means nothing was running, and
    // it is ignored.
    att_->cancelOperation(&st, fb_cancel_raise);
  } catch (const FbException&) {
    // nothing running
  }
}

void TConexaoFb::DescartarCancelamento() {
  if (!att_) return;
  try {
    TStatusFb st;
    // Disabling drops any pending cancel request, and enabling again lets a later Cancelar work.
    att_->cancelOperation(&st, fb_cancel_disable);
    att_->cancelOperation(&st, fb_cancel_enable);
  } catch (const FbException&) {
  }
}

int64_t TConexaoFb::Executar(TTransacaoFb& tra, const std::string& sql) {
  if (!att_) throw EBancoDados("Banco de dados não conectado");
  return ProtegerFb([&]() -> int64_t {
    TStatusFb st;
    TReferenciaFb<IStatement> stmt(att_->prepare(&st, tra.Handle(), static_cast<unsigned>(sql.size()), sql.c_str(),
                                                 DialetoSql, IStatement::PREPARE_PREFETCH_NONE));
    // Only inserts, updates, deletes and procedure executions report a count. Any other statement
    // kind, such as DDL, keeps -1.
    int64_t linhas = -1;
    stmt->execute(&st, tra.Handle(), nullptr, nullptr, nullptr, nullptr);
    const unsigned tipo = stmt->getType(&st);
    if (tipo == isc_info_sql_stmt_insert || tipo == isc_info_sql_stmt_update || tipo == isc_info_sql_stmt_delete ||
        tipo == isc_info_sql_stmt_exec_procedure)
      linhas = static_cast<int64_t>(stmt->getAffectedRecords(&st));
    stmt->free(&st);  // releases the interface on success
    stmt.Soltar();
    return linhas;
  });
}

PResultado TConexaoFb::Consultar(TTransacaoFb& tra, const std::string& sql) {
  PResultado res;
  // LerLinhas always calls colunasLidas before any row, so res exists when the first row arrives.
  Percorrer(
      tra, sql, false, [&](const std::vector<TColuna>& colunas) { res = std::make_unique<TResultado>(colunas); },
      [&](std::vector<TValor>& linha) { res->AcrescentarLinha(std::move(linha)); });
  // The result is left positioned on its first row for the caller.
  res->Primeiro();
  return res;
}

void TConexaoFb::Percorrer(TTransacaoFb& tra, const std::string& sql, bool decimaisExatos,
                           const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                           const std::function<void(std::vector<TValor>&)>& linhaLida) {
  if (!att_) throw EBancoDados("Banco de dados não conectado");
  ProtegerFb([&] {
    TStatusFb st;
    TReferenciaFb<IStatement> stmt(att_->prepare(&st, tra.Handle(), static_cast<unsigned>(sql.size()), sql.c_str(),
                                                 DialetoSql, IStatement::PREPARE_PREFETCH_METADATA));
    // There is no input message, because SQL text run here takes no parameters.
    LerLinhas(stmt.Objeto(), tra, nullptr, nullptr, decimaisExatos, colunasLidas, linhaLida);
    stmt->free(&st);  // releases the interface on success
    stmt.Soltar();
  });
}

void TConexaoFb::LerLinhas(IStatement* stmt, TTransacaoFb& tra, IMessageMetadata* metaEntrada, void* entrada,
                           bool decimaisExatos, const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                           const std::function<void(std::vector<TValor>&)>& linhaLida) {
  if (!att_) throw EBancoDados("Banco de dados não conectado");
  ProtegerFb([&] {
    TStatusFb st;
    TReferenciaFb<IMessageMetadata> meta(stmt->getOutputMetadata(&st));
    const unsigned n = meta->getCount(&st);
    std::vector<TColuna> colunas(n);
    // Each column's layout is kept once, so the per-row loop never queries the metadata again.
    struct Info {
      unsigned tipo, offset, nullOffset, largura, charset, subtipo;
      int escala;
    };
    std::vector<Info> info(n);
    for (unsigned i = 0; i < n; ++i) {
      Info& f = info[i];
      f.tipo = meta->getType(&st, i);
      f.offset = meta->getOffset(&st, i);
      f.nullOffset = meta->getNullOffset(&st, i);
      f.largura = meta->getLength(&st, i);
      f.charset = meta->getCharSet(&st, i);
      f.subtipo = static_cast<unsigned>(meta->getSubType(&st, i));
      f.escala = meta->getScale(&st, i);
      const char* alias = meta->getAlias(&st, i);
      colunas[i].nome = alias && *alias ? alias : meta->getField(&st, i);
      colunas[i].tipo = TipoDe(f.tipo, f.escala, f.subtipo);
      // The engine's scale is negative. The column keeps the count of decimal places, for example
      // 2 for -2.
      colunas[i].escala = -f.escala;
    }
    // Called exactly once, even when the statement has no columns, before any row is fetched.
    colunasLidas(colunas);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    // A cursor opens for a SELECT or for any statement with output columns. Otherwise linhaLida is
    // never called.
    if (stmt->getType(&st) == isc_info_sql_stmt_select || n > 0) {
      TReferenciaFb<IResultSet> cursor(stmt->openCursor(&st, tra.Handle(), metaEntrada, entrada, meta.Objeto(), 0));
      std::vector<TValor> linha(n);
      while (cursor->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
        // Each slot is reset because NULL columns are skipped below and would otherwise keep the
        // previous row's value.
        linha.assign(n, TValor{});
        for (unsigned i = 0; i < n; ++i) {
          const Info& f = info[i];
          // A nonzero null indicator means NULL, and the slot stays an empty TValor.
          if (*reinterpret_cast<const short*>(&buf[f.nullOffset])) continue;
          const unsigned char* p = &buf[f.offset];
          switch (f.tipo) {
            case SQL_SHORT:
              linha[i] = Inteiro<int16_t>(p, f.escala, decimaisExatos);
              break;
            case SQL_LONG:
              linha[i] = Inteiro<int32_t>(p, f.escala, decimaisExatos);
              break;
            case SQL_INT64:
              linha[i] = Inteiro<int64_t>(p, f.escala, decimaisExatos);
              break;
            case SQL_FLOAT: {
              float v;
              std::memcpy(&v, p, sizeof v);
              linha[i] = static_cast<double>(v);
              break;
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
              double v;
              std::memcpy(&v, p, sizeof v);
              linha[i] = v;
              break;
            }
            case SQL_TYPE_DATE: {
              ISC_DATE v;
              std::memcpy(&v, p, sizeof v);
              // Example: engine day 15018 gives 0, the program's day zero, and 15019 gives 1.
              linha[i] = static_cast<double>(v - kDeslocamentoData);
              break;
            }
            case SQL_TIMESTAMP: {
              ISC_TIMESTAMP v;
              std::memcpy(&v, p, sizeof v);
              // The time of day becomes a fraction of a day, so noon on engine day 15019 gives
              // 1.5.
              linha[i] = static_cast<double>(v.timestamp_date - kDeslocamentoData) +
                         static_cast<double>(v.timestamp_time) / (86400.0 * ISC_TIME_SECONDS_PRECISION);
              break;
            }
            case SQL_TYPE_TIME: {
              ISC_TIME v;
              std::memcpy(&v, p, sizeof v);
              linha[i] = static_cast<double>(v) / (86400.0 * ISC_TIME_SECONDS_PRECISION);
              break;
            }
            case SQL_BOOLEAN:
              linha[i] = static_cast<int64_t>(*p != 0);
              break;
            case SQL_TEXT: {
              // Example: a UTF-8 CHAR(10) arrives as 40 bytes and keeps its first 10 characters.
              // Other charsets keep the full padded width.
              std::string s(reinterpret_cast<const char*>(p), f.largura);
              // A CHAR(n) column arrives padded to n characters of up to 4 bytes each.
              if (f.charset == CharsetUtf8) s = texto::PrefixoUtf8(s, f.largura / 4);
              linha[i] = std::move(s);
              break;
            }
            case SQL_VARYING: {
              uint16_t len;
              std::memcpy(&len, p, sizeof len);
              // The first two bytes hold the length in bytes, and the text follows them.
              linha[i] = std::string(reinterpret_cast<const char*>(p + 2), len);
              break;
            }
            case SQL_BLOB: {
              ISC_QUAD id;
              std::memcpy(&id, p, sizeof id);
              // The blob is read whole, in the same transaction, before the row is handed on.
              linha[i] = LerBlob(att_.Objeto(), tra.Handle(), id);
              break;
            }
            default:
              // Any other engine type stops the whole read and names the column.
              throw EBancoDados("Tipo de coluna não suportado: " + colunas[i].nome);
          }
        }
        // The callback may move values out of the vector, since every slot is reset at the next
        // fetch.
        linhaLida(linha);
      }
      cursor->close(&st);  // releases the interface on success
      cursor.Soltar();
    }
    meta.Liberar();
  });
}

}  // namespace tuvo
