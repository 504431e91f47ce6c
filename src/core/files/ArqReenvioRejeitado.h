// The bank's answer to a resend request whose guides it refused: the request's
// records ("0" header, "1" guide, "9" trailer) widened to 500 characters, with a
// rejection reason on every refused guide. It reaches the program through the
// processed-guides import, which hands its lines over. Every check failure
// records 385; each refused guide's reason is stored as an inconsistency of the
// processed-guides kind with the reason's message, so that the reasons are
// listed with that kind.
#pragma once

#include <memory>
#include <string>

#include "domain/RegRegistro.h"
#include "files/Arquivo.h"

namespace tuvo {

class TEstabelecimento;

class TArqReenvioRejeitado : public TArquivo {
 public:
  explicit TArqReenvioRejeitado(TIbxUtils& sessao);
  ~TArqReenvioRejeitado() override;

  // Checks the lines (Linhas(), given by the caller) and stores the reasons in
  // one transaction. True when every check passed and the reasons were stored;
  // the identifier of the answered request is then Identificador(). On false
  // CodigoErro holds the code of the last inconsistency. A reason without a
  // message ends the run with EAbortoArquivo ("0396") after a rollback.
  bool Importar() override;

  void GravarInconsistencia(const TDadosInconsistencia& dados) override;

  const std::string& Identificador() const { return identificador_; }

  // The message number of a rejection reason ("01"-"16"); 0 for none.
  static int MensagemDoMotivo(int motivo);

 private:
  bool Verificar();
  bool Gravar();
  void Registrar(size_t indice, int numero = 385);
  void RegistrarEstrutura(int numero, int linha, const std::string& conteudo = {});
  void VerificarInscricao(size_t indice, const std::string& tipo, const std::string& inscricao);

  bool arquivoValido_ = true;
  std::string identificador_;
  std::unique_ptr<TEstabelecimento> estabelecimento_;
};

}  // namespace tuvo
