// The resend request: guides already paid whose processed-guide information
// the employer asks the bank to send again. Each guide is checked as it is
// added to the list; the request file (90-character records "0", "1", "9") is
// registered as a generated file of type 6 with one sent-employer row per guide,
// put together in a private working folder, packed, and only then given its
// chosen name; a packing that fails leaves neither the file nor its
// registration. Message prefix "SP".
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Datas.h"
#include "files/Arquivo.h"

namespace tuvo {

class TResponsavel;

namespace ui {
class IEscolhaArquivo;
}

struct TGuiaReenvio {
  int tipoInscricao = 0;  // 1 CNPJ, 2 CEI; 0 not given
  std::string inscricao;  // digits (a mask's separators are ignored)
  TDataHora pagamento = DataNula;
  std::string linhaDigitavel;  // the eight fields: 48 digits (blanks and "-" ignored)

  // The 44-digit bar code: the four 11-digit blocks without their check digits.
  std::string CodigoBarras() const;
};

class TSolicitacaoReenvio : public TArquivo {
 public:
  static constexpr int TipoArquivoReenvio = 6;
  static constexpr const char* NomeArquivoReenvio = "GuiaTUVO.ZU";

  // The responsible is loaded here. The choice asks where the envelope goes.
  TSolicitacaoReenvio(TIbxUtils& sessao, ui::IEscolhaArquivo& escolha);
  ~TSolicitacaoReenvio() override;

  // Adds a guide to the list after its checks, in order: no inscription
  // "0240", no type "0239", the employer inscription rule's code, no valid
  // payment date "0063", an incomplete typed line "0241", a wrong block check
  // digit "0242", a guide already listed "0471". False with CodigoErro set.
  bool Incluir(const TGuiaReenvio& guia);
  const std::vector<TGuiaReenvio>& Guias() const { return guias_; }

  // The request for the listed guides: "0088" for an empty list; asks where to
  // save ("GuiaTUVO.ZUT" in "Arquivos/Solicitacao de Reenvio"; false, nothing
  // done, when cancelled); registers, packs and names it. True when written;
  // the list is then emptied. False with "0144" when the registration failed,
  // or the packing's code; the list is kept.
  bool Gerar();

  // The request's lines for guides, with the header's date and identifier
  // given.
  static std::vector<std::string> MontarLinhas(const TResponsavel& responsavel, const std::vector<TGuiaReenvio>& guias,
                                               TDataHora data,
                                               const std::function<std::string(const std::string&)>& identificar);

  std::filesystem::path Copia;
  std::function<TDataHora()> RelogioServidor;
  std::string Identificador;
  std::filesystem::path Destino;

 private:
  ui::IEscolhaArquivo& escolha_;
  std::unique_ptr<TResponsavel> responsavel_;
  std::vector<TGuiaReenvio> guias_;
};

}  // namespace tuvo
