// The search of the main window's Localizar ("Localizar Empresa/Trabalhador"):
// companies by name, CNPJ or CEI, worker links by name or PIS, each hit with
// what the company tree needs to find its node. 990405 for an empty text,
// 990092 when nothing is found.
#pragma once

#include <string>
#include <vector>

#include "domain/ChaveVinculo.h"
#include "tree/VisaoArvore.h"

namespace tuvo {

class TArvore;
class TIbxUtils;

namespace ui {
class IMensageiro;
}

enum class AlvoLocalizar { Empresa = 0, Trabalhador = 1 };
enum class ChaveLocalizar { Nome, Cnpj, Cei, Pis };

struct TAchado {
  AlvoLocalizar alvo = AlvoLocalizar::Empresa;
  TChaveVinculo chave;  // a company's: PIS 0
  std::string nome;     // the company's or the worker's name
};

class TFluxoLocalizar {
 public:
  TFluxoLocalizar(TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  // The hits in the grid's order: companies (states "E" and "A") by name,
  // inscription type and inscription; worker links by name, PIS, company,
  // admission and category. CNPJ and CEI search companies, PIS worker links,
  // whatever the target given. The text is trimmed and upper-cased; a number
  // with other characters than digits finds nothing. Messages: 990405 for an
  // empty text, 990092 for no hit (information).
  std::vector<TAchado> Localizar(AlvoLocalizar alvo, ChaveLocalizar chave, const std::string& texto);

  // The hit's node in the tree, made the model's current record; no node when
  // the tree does not show it.
  static TNoArvore Posicionar(TArvore& arvore, const TAchado& achado);

 private:
  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
};

}  // namespace tuvo
