// The balance request file ("SolicitacaoIS.ZU" inside a sealed envelope): per
// employer, the links whose fund balances the employer asks the bank for, in
// 67-character records ("0" header, "1" employer, "2" worker, "9" trailer). The
// file is registered as a generated file of type 7 with its sent employers and
// workers, put together in a private working folder, packed, and only then
// given its chosen name; a packing that fails leaves neither the file nor its
// registration.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/RegRegistro.h"
#include "files/Arquivo.h"

namespace tuvo {

class TResponsavel;

namespace ui {
class IEscolhaArquivo;
}

// One company of a balance request: its workers as the user left them, or none
// given when the user never looked at them (then every worker is requested).
struct TEmpresaSolicitada {
  int tipoInscricao = 0;
  int64_t inscricao = 0;
  std::optional<std::vector<TChaveVinculo>> vinculos;
};

class TSolicitacaoSaldoRecisorio : public TArquivo {
 public:
  static constexpr int TipoArquivoSolicitacao = 7;

  // Every company of the tree (states "E" and "A"), by name, each asking for all
  // its workers.
  static std::vector<TEmpresaSolicitada> TodasAsEmpresas(TIbxUtils& sessao);
  static constexpr const char* NomeArquivoSolicitacao = "SolicitacaoIS.ZU";

  // The responsible is loaded here. The choice asks where the envelope goes.
  TSolicitacaoSaldoRecisorio(TIbxUtils& sessao, ui::IEscolhaArquivo& escolha);
  ~TSolicitacaoSaldoRecisorio() override;

  // The request for the key records' entries of type "40" (the payroll import's
  // records, or the screen's; positions 1-7: employer type, inscription, name,
  // PIS, category, admission "ddmmyyyy", worker name). Asks where to save
  // ("SolicitacaoIS.ZUT" in "Arquivos/Solicitacao de Saldo"); true when the
  // envelope was written there. False with nothing done when the choice was
  // cancelled or no entry is a worker; with CodigoErro "0144" when the
  // registration failed, or the packing's code ("0489"-"0491").
  bool GerarSolicitacao(const TArrRegRegistro& registros);

  // The request's lines for the entries, with the header's date and
  // identifier given (the registration and the golden tests build them so).
  static std::vector<std::string> MontarLinhas(const TResponsavel& responsavel, const TArrRegRegistro& registros,
                                               TDataHora data,
                                               const std::function<std::string(const std::string&)>& identificar);

  // The screen's selection as key records, in the order the file takes them:
  // companies by inscription type (as given otherwise), workers by PIS; a
  // company never looked at requests all its workers. False with CodigoErro
  // "0116" for no company, "0228" for a company with no worker selected (the
  // caller shows them with "SS").
  bool MontarRegistros(const std::vector<TEmpresaSolicitada>& empresas, TArrRegRegistro& registros);

  // Also writes the unpacked file there when set.
  std::filesystem::path Copia;
  // The database server's clock; tests pin it.
  std::function<TDataHora()> RelogioServidor;
  // What the last request produced.
  std::string Identificador;
  std::filesystem::path Destino;

 private:
  ui::IEscolhaArquivo& escolha_;
  std::unique_ptr<TResponsavel> responsavel_;
};

}  // namespace tuvo
