// The balance request screen without the screen (message prefix "SS"): the
// companies available and selected, and for each selected company its workers
// available and selected, created the first time they are needed; the moves
// between the lists; the worker tab's conditions; and "&Solicitar", which hands
// the choice to the balance request file writer.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/ChaveVinculo.h"

namespace tuvo {

class TIbxUtils;

namespace ui {
class IEscolhaArquivo;
class IMensageiro;
}  // namespace ui

struct TEmpresaPedido {
  int tipoInscricao = 0;
  int64_t inscricao = 0;
  std::string razaoSocial;

  TChaveVinculo Chave() const { return TChaveVinculo::Empresa(tipoInscricao, inscricao); }
  std::string InscricaoTexto() const;  // a CNPJ formatted, a CEI as digits
};

struct TTrabalhadorPedido {
  TChaveVinculo chave;
  std::string nome;
  int estadoMovimento = 0;
};

// The two lists of one side of the screen. Rows keep their order; a move
// appends to the receiving list (the grids sort what they show).
template <class T>
struct TParListas {
  std::vector<T> disponiveis;
  std::vector<T> selecionados;
};

class TSelecaoSolicitacaoSaldo {
 public:
  TSelecaoSolicitacaoSaldo(TIbxUtils& sessao, ui::IMensageiro& mensageiro);

  static constexpr const char* Prefixo = "SS";

  // Every company into the available list, by name; the selection is emptied.
  // False when there is none (the opener shows "SS0088"). Database errors are
  // raised.
  bool Carregar();

  const TParListas<TEmpresaPedido>& Empresas() const { return empresas_; }
  // Moves the named companies (all of the source list when none is named)
  // towards the selected list or back. A company that goes back loses its
  // worker lists.
  void MoverEmpresas(bool selecionar, const std::vector<TChaveVinculo>& empresas = {}, bool todas = false);

  // The worker tab for the companies marked in the selected list: none gives
  // "SS0116", more than one "SS0403" (the tab stays); the company's workers are
  // read the first time, all selected; a company without workers gives
  // "SS0350". True when the tab opens; the company becomes the current one.
  bool AbrirTrabalhadores(const std::vector<TChaveVinculo>& marcadas);
  const TEmpresaPedido* EmpresaAtual() const;
  // The current company's worker lists (empty lists without one).
  const TParListas<TTrabalhadorPedido>& Trabalhadores() const;
  // Whether the company's workers were ever read.
  bool TrabalhadoresLidos(const TChaveVinculo& empresa) const { return trabalhadores_.count(empresa) > 0; }
  void MoverTrabalhadores(bool selecionar, const std::vector<TChaveVinculo>& vinculos = {}, bool todos = false);

  // "&Solicitar": no company selected "SS0116"; a company with no worker
  // selected "SS0228" (nothing written); otherwise the request file writer
  // asks where to save and writes it; a writer failure is shown as "SS" and
  // its code. True when the file was written (the screen closes), after
  // "SS0485" names the file written.
  bool Solicitar(ui::IEscolhaArquivo& escolha);
  // The code shown by the last Solicitar or AbrirTrabalhadores (empty: none).
  std::string UltimoCodigo;

 private:
  void Mostrar(const std::string& numero, bool erro = false);
  std::vector<TTrabalhadorPedido> LerTrabalhadores(const TChaveVinculo& empresa);

  TIbxUtils& sessao_;
  ui::IMensageiro& mensageiro_;
  TParListas<TEmpresaPedido> empresas_;
  std::unordered_map<TChaveVinculo, TParListas<TTrabalhadorPedido>> trabalhadores_;
  TChaveVinculo atual_;
  bool temAtual_ = false;
};

}  // namespace tuvo
