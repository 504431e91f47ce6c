/*
 * Lists the closing inconsistencies once into the owned TInconsistencia, so TemInconsistencias and
 * Montar work on the same rows. listado_ records a successful listing, and erroBanco_ records a
 * failed one. Montar labels the header with the registered responsible party. It then walks the
 * already-listed rows through MontarDe with fechamento set.
 */
#include "reports/RelInconsistenciaFechamento.h"

#include "base/Texto.h"
#include "domain/Inconsistencia.h"
#include "domain/Responsavel.h"
#include "persistence/EBancoDados.h"
#include "reports/FormatosRelatorio.h"

namespace tuvo {

TRelInconsistenciaFechamento::TRelInconsistenciaFechamento(TIbxUtils& sessao)
    : TRelInconsistencia(sessao), lista_(std::make_unique<TInconsistencia>(sessao)) {}

TRelInconsistenciaFechamento::~TRelInconsistenciaFechamento() = default;

bool TRelInconsistenciaFechamento::TemInconsistencias() {
  erroBanco_ = false;
  try {
    lista_->ListarFechamento();
  } catch (const EBancoDados&) {
    erroBanco_ = true;
    return false;
  }
  listado_ = true;
  return lista_->TemRegistro();
}

SituacaoRelatorio TRelInconsistenciaFechamento::Montar(const TEmissao& emissao) {
  // When nothing has been listed yet, this lists now. A listing error gives ErroBanco, while a
  // successful empty listing falls through to SemDados.
  if (!listado_ && !TemInconsistencias() && erroBanco_) return SituacaoRelatorio::ErroBanco;
  if (!lista_->TemRegistro()) return SituacaoRelatorio::SemDados;
  TResponsavel responsavel(sessao_);
  // A failed load of the responsible party is reported as ErroBanco before any layout.
  if (!responsavel.CarregarResponsavel()) return SituacaoRelatorio::ErroBanco;
  // CNPJ for type 1, 12 digits for type 2, as stored otherwise.
  const int tipo = responsavel.TipoInscricao;
  const std::string inscricao = tipo == 1 || tipo == 2
                                    ? TFormatosRelatorio::Inscricao(tipo, responsavel.Inscricao, true)
                                    : texto::Aparar(responsavel.Inscricao);
  // With no registered responsible party, the label stays "RESPONSÁVEL: ".
  const std::string rotulo = responsavel.TemRegistro()
                                 ? "RESPONSÁVEL: " + inscricao + " - " + texto::Aparar(responsavel.RazaoSocial)
                                 : std::string("RESPONSÁVEL: ");
  TInconsistencia& lista = *lista_;
  return MontarDe(
      lista,
      [&](const std::function<void()>& linha) {
        // The walk starts again from the first row each time, so Montar can be called more than
        // once on the same listing.
        for (lista.Primeiro(); !lista.Fim(); lista.Proximo()) linha();
      },
      true, Titulo, {}, rotulo, emissao);
}

}  // namespace tuvo
