#include "persistence/ComandoPreparado.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cstring>

#include "persistence/ConexaoFb.h"
#include "persistence/EBancoDados.h"
#include "persistence/StatusFb.h"
#include "persistence/TransacaoFb.h"

using namespace Firebird;

namespace tuvo {

namespace {

// The most bytes a parameter's text takes.
constexpr unsigned kLargura = 4000;
// The text of a number, a date, a time or a boolean in a statement of many
// values (a block of rows): its message is kept small. A statement of a few
// values leaves room for any text, which the engine then refuses with its own
// message.
constexpr unsigned kLarguraEscalar = 64;
constexpr unsigned kMuitosValores = 100;

unsigned LarguraTexto(unsigned tipo, unsigned comprimento, bool muitos) {
  switch (tipo) {
    case SQL_VARYING:
    case SQL_TEXT:
      return comprimento * 4;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
    case SQL_BOOLEAN:
      return muitos ? kLarguraEscalar : kLargura;
    default:
      return kLargura;
  }
}

}  // namespace

TComandoPreparado::TComandoPreparado(TConexaoFb& conexao, TTransacaoFb& tra, const std::string& sql)
    : conexao_(conexao), tra_(tra) {
  ProtegerFb([&] {
    TStatusFb st;
    stmt_ = TReferenciaFb<IStatement>(conexao.Handle()->prepare(&st, tra.Handle(), static_cast<unsigned>(sql.size()),
                                                                sql.c_str(), DialetoSql,
                                                                IStatement::PREPARE_PREFETCH_METADATA));
    TReferenciaFb<IMessageMetadata> original(stmt_->getInputMetadata(&st));
    quantidade_ = original->getCount(&st);
    TReferenciaFb<IMetadataBuilder> b(original->getBuilder(&st));
    // Every value goes as UTF-8 text the engine converts: room for any text the
    // parameter's own column can take (four bytes a character), and for the
    // text of a value of any other kind (LarguraTexto).
    for (unsigned i = 0; i < quantidade_; ++i) {
      const unsigned tipo = original->getType(&st, i);
      const unsigned largura = LarguraTexto(tipo, original->getLength(&st, i), quantidade_ > kMuitosValores);
      larguras_.push_back(std::max(1u, std::min(kLargura, largura)));
    }
    original.Liberar();
    for (unsigned i = 0; i < quantidade_; ++i) {
      b->setType(&st, i, SQL_VARYING);
      b->setLength(&st, i, larguras_[i]);
      b->setCharSet(&st, i, CharsetUtf8);
      b->setScale(&st, i, 0);
    }
    meta_ = TReferenciaFb<IMessageMetadata>(b->getMetadata(&st));
    b.Liberar();
    buffer_.assign(meta_->getMessageLength(&st), 0);
    for (unsigned i = 0; i < quantidade_; ++i) {
      offsets_.push_back(meta_->getOffset(&st, i));
      nullOffsets_.push_back(meta_->getNullOffset(&st, i));
    }
  });
}

TComandoPreparado::~TComandoPreparado() {
  meta_.Liberar();
  if (!stmt_) return;
  try {
    TStatusFb st;
    stmt_->free(&st);  // releases the interface on success; the owner releases it otherwise
    stmt_.Soltar();
  } catch (const FbException&) {
  }
}

void TComandoPreparado::Preencher(const std::vector<const std::string*>& valores) {
  if (valores.size() != quantidade_) throw EBancoDados("Número de parâmetros incorreto");
  for (unsigned i = 0; i < quantidade_; ++i) {
    short nulo = valores[i] ? 0 : -1;
    std::memcpy(&buffer_[nullOffsets_[i]], &nulo, sizeof nulo);
    if (valores[i]) {
      const std::string& v = *valores[i];
      if (v.size() > larguras_[i]) throw EBancoDados("Parâmetro longo demais");
      uint16_t len = static_cast<uint16_t>(v.size());
      std::memcpy(&buffer_[offsets_[i]], &len, sizeof len);
      std::memcpy(&buffer_[offsets_[i] + 2], v.data(), v.size());
    }
  }
}

int64_t TComandoPreparado::Executar(const std::vector<const std::string*>& valores) {
  Preencher(valores);
  return ProtegerFb([&] {
    TStatusFb st;
    stmt_->execute(&st, tra_.Handle(), meta_.Objeto(), buffer_.data(), nullptr, nullptr);
    return static_cast<int64_t>(stmt_->getAffectedRecords(&st));
  });
}

void TComandoPreparado::Percorrer(const std::vector<const std::string*>& valores,
                                  const std::function<void(const std::vector<TColuna>&)>& colunasLidas,
                                  const std::function<void(std::vector<TValor>&)>& linhaLida) {
  Preencher(valores);
  conexao_.LerLinhas(stmt_.Objeto(), tra_, meta_.Objeto(), buffer_.data(), false, colunasLidas, linhaLida);
}

}  // namespace tuvo
