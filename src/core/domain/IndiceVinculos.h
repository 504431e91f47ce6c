// What a run over many links (the payroll import) would otherwise ask the
// database link by link, read once: the stored employers, workers and links, the
// rows hanging on the links, the earliest stored admission of each worker and
// the stored complement competences of each link; and, from the file being read,
// the earliest admission of each PIS. The link rules answer from it when it is
// given to them (TVinculo::DefinirIndice), with the same results as their
// queries.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"

namespace tuvo {

class TIbxUtils;

class TIndiceVinculos {
 public:
  // Reads the stored rows (six queries). Until then nothing is known as stored
  // and Armazenados() is false.
  void CarregarArmazenados(TIbxUtils& sessao);
  bool Armazenados() const { return armazenados_; }

  // The admission date of a "40" record of the file (dates that hold no day are
  // left out, as the rule leaves them out).
  void AcrescentarAdmissaoArquivo(int64_t pis, TDataHora admissao);
  bool Arquivo() const { return arquivo_; }
  void MarcarArquivo() { arquivo_ = true; }

  // ------------------------------------------------------------ stored rows

  bool ExisteVinculo(const TChaveVinculo& chave) const;
  bool ExisteTrabalhador(int64_t pis) const;
  // An employer row in state "E" or "A" (an employer node of the company tree).
  bool ExisteEmpresa(int tipo, int64_t inscricao) const;
  // Rows in ZQMTBG02_EMPRESA at all (the company tree has entries).
  bool ExistemEmpresas() const { return existemEmpresas_; }
  // Entries the company tree shows: employers in "E"/"A" and links.
  int64_t EntradasArvore() const { return static_cast<int64_t>(empresas_.size() + vinculos_.size()); }
  // Loan contracts or vacancy data stored for the key.
  bool TemDependentes(const TChaveVinculo& chave) const;

  // What the stores of the run add (the index keeps telling the truth).
  void RegistrarEmpresa(int tipo, int64_t inscricao);
  void RegistrarVinculo(const TChaveVinculo& chave);
  void RegistrarTrabalhador(int64_t pis);

  // ------------------------------------------------------ answers of the rules

  // A stored link of the PIS, whose worker row exists, admitted before the date.
  bool AdmissaoArmazenadaAntes(int64_t pis, TDataHora data) const;
  // A "40" record of the file with the PIS admitted before the date.
  bool AdmissaoArquivoAntes(int64_t pis, TDataHora data) const;
  // The (year, month) of the link's stored complements; none when it has none.
  const std::vector<std::pair<int, int>>* CompetenciasArmazenadas(const TChaveVinculo& chave) const;

 private:
  bool armazenados_ = false;
  bool arquivo_ = false;
  bool existemEmpresas_ = false;
  std::unordered_set<TChaveVinculo> vinculos_;
  std::unordered_set<TChaveVinculo> dependentes_;
  std::unordered_set<int64_t> trabalhadores_;
  std::unordered_set<int64_t> empresas_;  // type * 10^15 + inscription
  std::unordered_map<int64_t, TDataHora> menorAdmissaoArmazenada_;
  std::unordered_map<int64_t, TDataHora> menorAdmissaoArquivo_;
  std::unordered_map<TChaveVinculo, std::vector<std::pair<int, int>>> competencias_;
};

}  // namespace tuvo
