// A tree view kept in memory: what the tests and the command line give the
// company tree model instead of the desktop program's tree widget. It keeps the
// same order, handles and selection rules as the widget. Changing one node costs
// the number of its siblings (and of the nodes below it when it is removed).
#pragma once

#include <functional>
#include <unordered_map>

#include "tree/VisaoArvore.h"

namespace tuvo {

class TVisaoArvoreMemoria : public IVisaoArvore {
 public:
  TNoArvore Adicionar(TNoArvore pai, const std::string& texto, const TChaveNo& chave, int icone) override;
  void Renomear(TNoArvore no, const std::string& texto) override;
  void Remover(TNoArvore no) override;
  void DefinirIcone(TNoArvore no, int icone) override;
  void DefinirChave(TNoArvore no, const TChaveNo& chave) override;
  void Expandir(TNoArvore no) override;
  void Selecionar(TNoArvore no) override;
  void Ordenar(TNoArvore no) override;
  void Limpar() override;
  void IniciarAtualizacao() override;
  void TerminarAtualizacao() override;

  bool Existe(TNoArvore no) const override;
  std::string Texto(TNoArvore no) const override;
  TChaveNo Chave(TNoArvore no) const override;
  int Icone(TNoArvore no) const override;
  bool Expandido(TNoArvore no) const override;
  TNoArvore Pai(TNoArvore no) const override;
  std::vector<TNoArvore> Filhos(TNoArvore no) const override;
  TNoArvore Selecionado() const override { return selecionado_; }
  const TContagemIcones& ContagemIcones() const override { return contagem_; }

  // Called after every change of the selection, as the widget's selection event.
  std::function<void(TNoArvore)> AoSelecionar;

 private:
  struct TNo {
    TNoArvore pai;
    TTextoNo texto;
    TChaveNo chave;
    int icone = 0;
    int nivel = 0;
    bool expandido = false;
    std::vector<TNoArvore> filhos;
  };

  TNo& No(TNoArvore no);
  const TNo& No(TNoArvore no) const;
  std::vector<TNoArvore>& Irmaos(TNoArvore pai);
  void OrdenarLista(std::vector<TNoArvore>& lista, bool recursivo);
  // Where a text sorts among sorted siblings: before the first sibling whose
  // text sorts after it (or, with antesDosIguais, not before it).
  size_t Lugar(const std::vector<TNoArvore>& irmaos, const TTextoNo& texto, bool antesDosIguais) const;
  void MudarSelecao(TNoArvore no);

  std::unordered_map<uint64_t, TNo> nos_;
  std::vector<TNoArvore> raizes_;
  TNoArvore selecionado_;
  TContagemIcones contagem_;
  uint64_t proximoId_ = 1;
  int atualizando_ = 0;
};

}  // namespace tuvo
