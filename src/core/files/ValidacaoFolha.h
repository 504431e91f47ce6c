// The field checks of the payroll import: the key fields of every key record
// (second pass) and every field of each record (third pass), in their fixed
// order, each failure recorded as an inconsistency of the line with the rule's
// message number and the content the check names. Most rules are those of the
// business objects, applied to objects filled from the record.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "base/Datas.h"
#include "domain/EdicaoIndices.h"
#include "files/VerificacaoCampos.h"

namespace tuvo {

class TArqFolha;
class TComplementoSaldo;
class TEmpresa;
class TEstabelecimento;
class TIndiceVinculos;
class TNegocio;
class TResponsavel;
class TTrabalhador;

// The period a payment date must lie in: from the lowest to the highest
// collection date of the pro-rata table; with the table empty, the 10th of the
// edition month to the 9th of the next (none when there is no edition).

class TValidacaoFolha : public TVerificacaoCampos {
 public:
  // The objects the checks fill are the validation's own; the index answers the
  // link rules' questions about stored rows and the file's admissions.
  TValidacaoFolha(TArqFolha& arquivo, const TIndiceVinculos& indice, const TJanelaRecolhimento& janela);
  ~TValidacaoFolha() override;
  TValidacaoFolha(const TValidacaoFolha&) = delete;
  TValidacaoFolha& operator=(const TValidacaoFolha&) = delete;

  // Second pass: the key fields of the key record of line `indice` (types "00",
  // "10", "40", "43"-"45").
  void ValidarChaves(size_t indice);

  // Third pass, one record each (line index and its bytes).
  void ValidarCabecalho(size_t indice, const std::string& linha);
  void ValidarEmpresa(size_t indice, const std::string& linha);
  // Also forgets the competences seen for the previous worker.
  void ValidarTrabalhador(size_t indice, const std::string& linha);
  void ValidarComplemento(size_t indice, const std::string& linha);
  void ValidarTrailer(size_t indice, const std::string& linha);

 private:
  void Registrar(int numero, size_t indice, const std::string& conteudo) override;
  bool Data(size_t indice, const std::string& campo, const char* rotulo) override;

  TArqFolha& arquivo_;
  const TIndiceVinculos& indice_;
  TJanelaRecolhimento janela_;
  std::unique_ptr<TEstabelecimento> estabelecimento_;
  std::unique_ptr<TResponsavel> responsavel_;
  std::unique_ptr<TEmpresa> empresa_;
  std::unique_ptr<TTrabalhador> trabalhador_;
  std::unique_ptr<TComplementoSaldo> complemento_;
  // The last employer and worker records seen.
  std::string linhaEmpresa_;
  std::string linhaTrabalhador_;
  // Record type and competence of every complement pair seen for the worker.
  std::set<std::string> competencias_;
};

}  // namespace tuvo
