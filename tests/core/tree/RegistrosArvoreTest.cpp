// The tree model's record sequence: positions, identities and order must match a
// plain vector through any mix of appends, insertions and removals, across the
// segments the employer records open.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tree/RegistrosArvore.h"

namespace tuvo {
namespace {

// A record told apart by its node handle; employers open segments.
TRecArvore Rec(uint64_t id, const char* tipo) {
  TRecArvore r;
  r.NoArvore = TNoArvore{id};
  r.TipoNo = tipo;
  return r;
}

std::vector<uint64_t> Nos(const TRegistrosArvore& r) {
  std::vector<uint64_t> ids;
  for (const auto& rec : r) ids.push_back(rec.NoArvore.id);
  return ids;
}

// Every way to read the sequence agrees with the reference vector.
void Conferir(const TRegistrosArvore& r, const std::vector<uint64_t>& esperado) {
  ASSERT_EQ(r.size(), esperado.size());
  EXPECT_EQ(r.empty(), esperado.empty());
  EXPECT_EQ(Nos(r), esperado);
  // Backwards, so the segment cache of a forward walk does not help.
  for (size_t i = esperado.size(); i-- > 0;) {
    ASSERT_EQ(r[i].NoArvore.id, esperado[i]) << "posição " << i;
    ASSERT_EQ(r.Posicao(r.Id(i)), i);
  }
  size_t i = 0;
  for (auto it = r.begin(); it != r.end(); ++it, ++i) ASSERT_EQ(r.Posicao(it.Id()), i);
}

TEST(RegistrosArvore, EmployerRecordsOpenSegmentsAndPositionsRunThroughThem) {
  TRegistrosArvore r;
  r.push_back(Rec(1, "R"));
  for (uint64_t e = 0; e < 3; ++e) {
    r.push_back(Rec(10 * (e + 1), "E"));
    for (uint64_t t = 1; t <= e; ++t) r.push_back(Rec(10 * (e + 1) + t, "F"));
  }
  Conferir(r, {1, 10, 20, 21, 30, 31, 32});
  EXPECT_EQ(&r.front(), &r[0]);
  EXPECT_EQ(r.back().NoArvore.id, 32u);
}

TEST(RegistrosArvore, IdentitiesFollowTheirRecordsWhenPositionsShift) {
  TRegistrosArvore r;
  r.push_back(Rec(1, "R"));
  r.push_back(Rec(10, "E"));
  r.push_back(Rec(11, "F"));
  const auto beta = r.push_back(Rec(20, "E"));
  const auto bruno = r.push_back(Rec(21, "F"));
  const TRecArvore* endereco = &r.Registro(bruno);
  r.Inserir(2, Rec(12, "F"));  // inside the first employer
  r.Inserir(0, Rec(2, "R"));   // a new front
  Conferir(r, {2, 1, 10, 12, 11, 20, 21});
  EXPECT_EQ(r.Posicao(beta), 5u);
  EXPECT_EQ(r.Posicao(bruno), 6u);
  EXPECT_EQ(&r.Registro(bruno), endereco);
  r.Remover(2, 5);  // the first employer with its workers
  Conferir(r, {2, 1, 20, 21});
  EXPECT_EQ(r.Posicao(bruno), 3u);
  EXPECT_EQ(&r[3], endereco);
  // Inserting at the end of an employer keeps the record in its segment.
  r.Inserir(4, Rec(22, "F"));
  r.push_back(Rec(30, "E"));
  Conferir(r, {2, 1, 20, 21, 22, 30});
}

TEST(RegistrosArvore, CopiesAreDeepAndMovesLeaveTheSourceEmpty) {
  TRegistrosArvore r;
  r.push_back(Rec(1, "R"));
  r.push_back(Rec(10, "E"));
  r.push_back(Rec(11, "F"));
  TRegistrosArvore copia = r;
  copia[2].EstadoMovimento = 2;
  EXPECT_EQ(r[2].EstadoMovimento, 0);
  EXPECT_NE(copia.Id(2), r.Id(2));
  r.Remover(1, 3);
  Conferir(copia, {1, 10, 11});
  r = copia;
  Conferir(r, {1, 10, 11});
  TRegistrosArvore movido = std::move(r);
  Conferir(movido, {1, 10, 11});
  Conferir(r, {});  // NOLINT(bugprone-use-after-move): the moved-from state is part of the contract
  r.push_back(Rec(5, "R"));
  r.push_back(Rec(6, "E"));
  Conferir(r, {5, 6});
  r.clear();
  Conferir(r, {});
}

// Random edits over many segments, checked after each one against a vector.
TEST(RegistrosArvore, AnyMixOfEditsMatchesAVector) {
  std::mt19937 gerador(20240229);
  TRegistrosArvore r;
  std::vector<uint64_t> esperado;
  uint64_t proximo = 1;
  auto sorteio = [&](size_t n) { return static_cast<size_t>(gerador() % n); };
  for (int passo = 0; passo < 600; ++passo) {
    const size_t acao = sorteio(10);
    if (acao < 3 || esperado.empty()) {
      const char* tipo = sorteio(4) == 0 ? "E" : "F";
      r.push_back(Rec(proximo, tipo));
      esperado.push_back(proximo++);
    } else if (acao < 7) {
      const size_t p = sorteio(esperado.size() + 1);
      r.Inserir(p, Rec(proximo, "F"));
      esperado.insert(esperado.begin() + static_cast<std::ptrdiff_t>(p), proximo++);
    } else {
      const size_t inicio = sorteio(esperado.size());
      const size_t fim = std::min(esperado.size(), inicio + 1 + sorteio(acao == 9 ? 30 : 2));
      r.Remover(inicio, fim);
      esperado.erase(esperado.begin() + static_cast<std::ptrdiff_t>(inicio),
                     esperado.begin() + static_cast<std::ptrdiff_t>(fim));
    }
    ASSERT_NO_FATAL_FAILURE(Conferir(r, esperado)) << "passo " << passo;
  }
}

TEST(RegistrosArvore, APositionPastTheEndIsRefused) {
  TRegistrosArvore r;
  EXPECT_THROW(r[0], std::out_of_range);
  r.push_back(Rec(1, "R"));
  EXPECT_THROW(r[1], std::out_of_range);
}

}  // namespace
}  // namespace tuvo
