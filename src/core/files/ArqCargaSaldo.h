// The bank's balance file: per employer, one record per worker fund account with
// the account's situation, the worker's number at the bank, the greatest
// competence and the balance for rescission purposes. The import checks the
// frame, the order, the totals and every field, recording each failure as an
// inconsistency of file kind 2, and stores the acceptable accounts of links not
// taking part in a movement; the accounts of links that do (state 1, 2 or 3) are
// queued for the user's confirmation (TConfirmacaoSaldo). The whole load is one
// transaction with a savepoint per account: a failing account is undone alone,
// a cancel or a crash leaves nothing of the run. The answered request file is
// marked in the sent-file register after the load.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Datas.h"
#include "domain/ChaveVinculo.h"
#include "domain/RegRegistro.h"
#include "files/Arquivo.h"

namespace tuvo {

class TContaSaldoTrabalhador;
class TEstabelecimento;
class TTrabalhador;
class TVinculo;

// An account the load did not store because its link takes part in a movement:
// the values of the file, the link's movement state and whether the account is
// consistent (situation 0 and, for PIS situation 1, the bank's name equal to the
// registered one, for PIS situation 2 different).
struct TContaCarregada {
  TChaveVinculo chave;
  int estadoMovimento = 0;
  std::string nome;
  int64_t empregadoTorvi = 0;
  int situacaoConta = 0;
  int situacaoPis = 0;
  double saldo = 0;
  int anoCompetencia = 0;
  int mesCompetencia = 0;
  TDataHora gravacao = DataNula;
  int situacaoEmpresa = 0;
  int64_t empresaTorvi = 0;
  TDataHora creditoJuros = DataNula;
  bool consistente = false;

  // Fills the account object's fields.
  void Preencher(TContaSaldoTrabalhador& conta) const;
};

class TArqCargaSaldo : public TArquivo {
 public:
  explicit TArqCargaSaldo(TIbxUtils& sessao);
  ~TArqCargaSaldo() override;

  // The whole import of NomeArquivo with the reference date set by the caller.
  // Answers whether the file is valid: no inconsistency, no employer occurrence
  // other than 0 and every stored or queued account consistent. CodigoErro is
  // then "0253" when an account was stored and the file is not valid, else
  // "0402" (shown only when the answer is false). The file itself is left in
  // place: the run deletes it once it ended successfully.
  bool Importar() override;

  void GravarInconsistencia(const TDadosInconsistencia& dados) override;

  // The reference date and time of the run (its start); DataNula: now.
  TDataHora DataReferencia = DataNula;

  // After Importar.
  bool ContaArmazenada() const { return armazenou_; }
  bool ConfirmacaoPendente() const { return !fila_.empty(); }
  const std::vector<TContaCarregada>& Fila() const { return fila_; }
  bool ArvoreAlterada() const { return arvoreAlterada_; }
  const std::string& Identificador() const { return identificador_; }
  const TArrRegRegistro& Registros() const { return registros_; }

  // Called on the import's thread after the commit when accounts were stored
  // or cadastral changes written: the tree shows them (the desktop program's).
  std::function<void()> RecarregarArvore;

  // Marks the request file the balance file answers (valid "S" or "N", the
  // reference date as generation date); nothing when it is not registered.
  static void MarcarSolicitacao(TIbxUtils& sessao, const std::string& identificador, bool valido, TDataHora data);

  uint64_t ComandosUltimaImportacao() const { return comandos_; }

 private:
  struct TVinculoCarga {
    int estado = 0;
    bool atualizaRescisao = true;  // movement code not "I3" and no dissídio value
  };
  // Running totals in cents; an overflow never matches.
  struct TSoma {
    int64_t valor = 0;
    bool estouro = false;
    void Somar(int64_t v) { estouro = estouro || __builtin_add_overflow(valor, v, &valor); }
    bool Confere(int64_t lido) const { return !estouro && valor == lido; }
  };

  bool ImportarArquivo();
  bool VerificarEstrutura();
  void PreencherRegistro(size_t indice, const std::string& linha);
  void PassarTotais();
  bool PassarCarga();
  bool VerificarCabecalho(size_t indice, const std::string& linha);
  bool VerificarEmpresa(size_t indice, const std::string& linha);
  bool VerificarConta(size_t indice, const std::string& linha);
  void ArmazenarConta(size_t indice, const std::string& linha);
  void CarregarVinculos();
  void Registrar(int numero, size_t indice, const std::string& conteudo);
  void RegistrarEstrutura(int numero, int linha, const std::string& conteudo = {});
  bool Digitos(size_t indice, const std::string& campo, const std::string& rotulo);
  bool Data(size_t indice, const std::string& campo, const std::string& rotulo);

  TArrRegRegistro registros_;
  bool arquivoValido_ = true;
  bool registroValido_ = true;
  bool armazenou_ = false;
  bool arvoreAlterada_ = false;
  bool carregando_ = false;
  std::string identificador_;
  std::vector<TContaCarregada> fila_;
  std::unordered_map<TChaveVinculo, TVinculoCarga> vinculos_;
  std::unordered_set<int64_t> empresas_;
  // Links whose old accounts this file already replaced.
  std::unordered_set<TChaveVinculo> substituidos_;
  // Known before the load pass, so that an account is stored without look-ups:
  // the workers' registered names by PIS and the links holding accounts.
  std::unordered_map<int64_t, std::string> nomes_;
  std::unordered_set<TChaveVinculo> comContas_;
  // The sums, in cents, of the accounts this file stored for each link since it
  // replaced the link's old ones: what the link's rescission balance is made of.
  struct TSomaVinculo {
    int64_t total = 0;
    std::optional<int64_t> pisRegular;  // accounts of PIS situation 1
    void Somar(int64_t centavos, int situacaoPis) {
      total += centavos;
      if (situacaoPis == 1) pisRegular = pisRegular.value_or(0) + centavos;
    }
  };
  std::unordered_map<TChaveVinculo, TSomaVinculo> somas_;
  // The current employer group.
  bool empresaAceita_ = false;
  int ocorrenciaEmpresa_ = 0;
  int64_t empresaTorvi_ = 0;
  TDataHora creditoJuros_ = DataNula;
  TDataHora gravacao_ = DataNula;
  uint64_t comandos_ = 0;

  std::unique_ptr<TEstabelecimento> estabelecimento_;
  std::unique_ptr<TTrabalhador> trabalhador_;
  std::unique_ptr<TVinculo> vinculo_;
  std::unique_ptr<TContaSaldoTrabalhador> conta_;
};

}  // namespace tuvo
