/*
 * Reads a table's columns from the engine's system tables RDB$RELATION_FIELDS and RDB$FIELDS, in
 * field-position order, and turns each row into a TColunaTabela, skipping computed and identity
 * columns.
 */
#include "support/ColunasTabela.h"

#include "persistence/Utilitarios.h"

namespace tuvo::teste {

std::vector<TColunaTabela> ColunasDaTabela(TIbxUtils& sessao, const std::string& tabela) {
  // The length prefers the character count and falls back to the byte length for types without
  // one. The NOT NULL flag comes from the column, else from its domain, else 0. The table name
  // reaches the literal through SQLTexto.
  auto r = sessao.AbrirConsulta(
      "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO, COALESCE(F.RDB$FIELD_SCALE, 0) AS ESCALA, "
      "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) AS TAMANHO, "
      "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS OBRIGATORIA, "
      "CASE WHEN F.RDB$COMPUTED_BLR IS NULL AND RF.RDB$IDENTITY_TYPE IS NULL THEN 0 ELSE 1 END AS GERADA "
      "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
      "RF.RDB$RELATION_NAME = " +
      TUtilitarios::SQLTexto(tabela) + " ORDER BY RF.RDB$FIELD_POSITION");
  std::vector<TColunaTabela> colunas;
  for (; !r->Fim(); r->Proximo()) {
    if (r->Campo("GERADA").AsInteger()) continue;
    // The catalogue stores a NUMERIC scale as a negative number, so NUMERIC(15,2) has -2, which is
    // negated to 2; integers keep 0.
    colunas.push_back({r->Campo("NOME").AsString(), r->Campo("TIPO").AsInteger(), -r->Campo("ESCALA").AsInteger(),
                       r->Campo("TAMANHO").AsInteger(), r->Campo("OBRIGATORIA").AsInteger() != 0});
  }
  return colunas;
}

}  // namespace tuvo::teste
