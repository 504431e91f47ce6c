// Rescission data of one employment link (ZQMTBG06_INFORMACAO_RESCISAO): what the
// employer declares about the rescission, the amounts the calculation computed
// for each parcel, the rules over the declared values, the deposit aliquot of a
// category, and the clearing of computed amounts when links leave a movement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/EscopoVinculos.h"
#include "persistence/Negocio.h"

namespace tuvo {

class TVinculo;

class TRescisao : public TNegocio {
 public:
  explicit TRescisao(TIbxUtils& sessao);
  ~TRescisao() override;

  void Inicializar() override;
  void Limpar() override;
  void CarregarCampos() override;

  // Loads the row of one link; a link without a row leaves the fields empty
  // ("N" as origin). False with "0144" on a database error.
  bool CarregarPorVinculo(const TChaveVinculo& chave);

  // The link the rules read: the one given by DefinirVinculo, or an owned link
  // created on first use (loaded by this row's key when CarregaRelacionados).
  TVinculo& Vinculo();
  // Makes the rules read this link (not owned) instead; nullptr returns to the
  // owned one. A link sets itself here on the rescission it creates.
  void DefinirVinculo(TVinculo* vinculo);

  TChaveVinculo Chave() const;
  void DefinirChave(const TChaveVinculo& chave);

  // Rules over the declared values; each clears CodigoErro.
  bool ValidarDataDissidio();                   // "0472", "0048", "0047", "0409"
  bool ValidarValorDissidio();                  // "0136", "0191", "0444", "0482"
  bool ValidarRemuneracoesI3(bool importacao);  // "0455" (import) / "0225"
  bool ValidarRemuneracaoAnterior();            // "0186", "0425", "0447"/"0448"
  bool ValidarRemuneracaoRescisao();            // "0187", "0447"/"0448"
  bool ValidarAvisoPrevio();                    // "0513", "0391", "0392", "0428", "0447"/"0448"
  bool ValidarTipoPensao();                     // "0081", "82"
  bool ValidarPensaoPercentual();               // screen: "0183"
  bool ValidarPensaoValor();                    // screen: "0210"
  bool ValidarPercentualPensao();               // import: "0183", "0378"
  bool ValidarValorPensao();                    // import: "0210"
  bool ValidarValoresInformados();              // "0225"

  // The aliquot row of the rescission's category in force at the reference month
  // (the latest competence not after it): the minimum remuneration
  // (minimoRemuneracao) or minimum balance, and the aliquot. Without such a row
  // both outputs keep the caller's values.
  void BuscarAliquota(bool minimoRemuneracao, TDataHora referencia, double& minimo, double& aliquota);

  // Clears the computed amounts of the links in movement state 2 or 3: all of
  // them (tipo or inscricao negative), one employer's (pis negative) or one link.
  // False with "0144" on a database error.
  bool LimparValoresCalculados(const TEscopoVinculos& escopo);

  // The worker's save of the declared columns for the link key. Database errors
  // are raised. Alterar inserts the row when the link has none yet.
  void Incluir(const TChaveVinculo& chave);
  void Alterar(const TChaveVinculo& chave);

  // Key.
  int NU_TIPO_INSO_EMPRA = 0;
  int64_t NU_INSCRICAO = 0;
  int64_t NU_PIS = 0;
  int NU_CATEGORIA = 0;
  TDataHora DT_ADMISSAO_VINCULO = DataNula;
  // Declared.
  TDataHora DT_DISSIDIO = DataNula;  // DataNula (or 0): none
  double VR_DISSIDIO = 0;
  double VR_REMUNERACAO_ANTERIOR_RSCSO = 0;
  double VR_REMUNERACAO_RESCISAO = 0;
  double VR_AVISO_PREVIO = 0;
  std::string IC_TIPO_PNSO_ALMNA;  // "N", "P", "V"
  double VR_PENSAO_ALMNA = 0;
  double VR_SALDO_RESCISORIO = 0;
  std::string IC_ORIGEM_SALDO_RESCISORIO = "N";  // "C" bank, "E" employer, "N" none
  // Computed.
  double VR_JAM_SALDO_RESCISORIO = 0;
  double VR_DEPOSITO_CMPLO_SALDO = 0;
  TDataHora DT_DEVIDA_ANTERIOR_RESCISAO = DataNula, DT_DEVIDA_RESCISAO = DataNula, DT_DEVIDA_AVISO_PREVIO = DataNula,
            DT_DEVIDA_MULTA_RESCISORIA = DataNula;
  double VR_DEPOSITO_ANTERIOR_RESCISAO = 0, VR_DEPOSITO_RESCISAO = 0, VR_DEPOSITO_AVISO_PREVIO = 0,
         VR_DEPOSITO_MULTA_RESCISORIA = 0;
  double VR_JAM_ANTERIOR_RESCISAO = 0, VR_JAM_RESCISAO = 0, VR_JAM_AVISO_PREVIO = 0, VR_JAM_MULTA_RESCISORIA = 0;
  double VR_MULTA_ANTERIOR_RESCISAO = 0, VR_MULTA_RESCISAO = 0, VR_MULTA_AVISO_PREVIO = 0,
         VR_MULTA_MULTA_RESCISORIA = 0;
  double VR_CNTRO_ANTERIOR_RESCISAO = 0, VR_CNTRO_RESCISAO = 0, VR_CNTRO_AVISO_PREVIO = 0,
         VR_CNTRO_MULTA_RESCISORIA = 0;
  double VR_MULTA_CNTRO_ANTERIOR_RSCSO = 0, VR_MULTA_CNTRO_RESCISAO = 0, VR_MULTA_CNTRO_AVISO_PREVIO = 0,
         VR_MULTA_CNTRO_MULTA_RESCISORIA = 0;

 private:
  void LimparCampos();
  // The minimum-remuneration check of a remuneration at a reference month.
  void VerificarMinimo(double remuneracao, TDataHora referencia);
  bool DissidioInformado() const { return DT_DISSIDIO > 0; }
  std::string Movimentacao();

  std::unique_ptr<TVinculo> vinculo_;
  TVinculo* vinculoExterno_ = nullptr;
};

}  // namespace tuvo
