/*
 * Builds report bands from text, line, rectangle and bar elements. It also lets a band whose
 * elements share the shapes of a model band drop its own element list. CompactarCom checks every
 * element against the model's and keeps only the differing text and bar content, as
 * variable-length codes in one byte string, while holding the model by shared pointer. Expandir
 * rebuilds one element at a time from that string, walking it with a position the caller carries
 * from element to element. A compact band is never accepted as a model.
 */
#include "reports/Banda.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

namespace tuvo {

namespace {

// The part of an element that differs from band to band in a compact band.
bool Variavel(TipoElemento tipo) { return tipo == TipoElemento::Texto || tipo == TipoElemento::Barras; }

// Kind, geometry and format equal; also the content of an element that is not
// variable (a page counter's prefix).
bool MesmaForma(const TElementoRelatorio& a, const TElementoRelatorio& b) {
  const auto forma = [](const TElementoRelatorio& e) {
    return std::make_tuple(e.tipo, e.x, e.y, e.largura, e.altura, e.alinhamento, e.tamanho, e.negrito, e.quebraLinhas,
                           e.tracejado, e.modulo, e.zonaSilencio);
  };
  if (forma(a) != forma(b)) return false;
  // Text and bars may differ because their content is coded per band. For any other kind the
  // content must match too, since the band will show the model's.
  return Variavel(a.tipo) || (a.texto == b.texto && a.modulos == b.modulos);
}

// Writes n seven bits at a time, lowest first, with the high bit set on every byte but the last.
// For example, 300 becomes 0xAC 0x02.
void EscreverTamanho(std::string& destino, size_t n) {
  while (n >= 0x80) {
    destino.push_back(static_cast<char>((n & 0x7F) | 0x80));
    n >>= 7;
  }
  destino.push_back(static_cast<char>(n));
}

// Reads back what EscreverTamanho wrote, starting at posicao and leaving it just past the number's
// last byte. The string must hold a complete number there.
size_t LerTamanho(const std::string& origem, size_t& posicao) {
  size_t n = 0;
  for (int deslocamento = 0;; deslocamento += 7) {
    const auto byte = static_cast<unsigned char>(origem[posicao++]);
    n |= static_cast<size_t>(byte & 0x7F) << deslocamento;
    if (!(byte & 0x80)) return n;
  }
}

}  // namespace

TElementoRelatorio& TBanda::Adicionar(TElementoRelatorio elemento) {
  elementos.push_back(std::move(elemento));
  return elementos.back();
}

TElementoRelatorio& TBanda::Texto(double x, double y, double largura, double alturaCelula, std::string texto,
                                  double tamanho, Alinhamento alinhamento, bool negrito) {
  return Adicionar(
      TElementoRelatorio::Texto(x, y, largura, alturaCelula, std::move(texto), tamanho, alinhamento, negrito));
}

TElementoRelatorio& TBanda::Linha(double x, double y, double largura, double alturaLinha) {
  return Adicionar(TElementoRelatorio::Linha(x, y, largura, alturaLinha));
}

TElementoRelatorio& TBanda::Retangulo(double x, double y, double largura, double alturaRet) {
  return Adicionar(TElementoRelatorio::Retangulo(x, y, largura, alturaRet));
}

void TBanda::Titulos(std::span<const TColunaListagem> colunas, double y, double tamanho) {
  // Titles are bold, 4 high and one unit narrower than their column, which leaves a gap between
  // neighbouring texts.
  for (const auto& c : colunas) Texto(c.x, y, c.largura - 1, 4, c.titulo, tamanho, c.alinhamento, true);
}

void TBanda::Celulas(std::span<const TColunaListagem> colunas, std::span<const std::string> valores, double y,
                     double alturaCelula, double tamanho) {
  // Stops at the shorter of the two lists, so extra values or extra columns are ignored.
  for (size_t i = 0; i < colunas.size() && i < valores.size(); ++i)
    Texto(colunas[i].x, y, colunas[i].largura - 1, alturaCelula, valores[i], tamanho, colunas[i].alinhamento);
}

bool TBanda::CompactarCom(std::shared_ptr<const TBanda> modelo) {
  // Refuses when either band is already compact or the element counts differ. The band is
  // rewritten only at the end, so every false answer leaves it unchanged.
  if (modelo_ || !modelo || modelo->modelo_ || modelo->elementos.size() != elementos.size()) return false;
  std::string variaveis;
  // The texts this band keeps, by content, with where their bytes begin.
  std::vector<std::pair<std::string_view, size_t>> textos;
  for (size_t i = 0; i < elementos.size(); ++i) {
    const TElementoRelatorio& e = elementos[i];
    const TElementoRelatorio& m = modelo->elementos[i];
    if (!MesmaForma(e, m)) return false;
    // Each text writes one code. The code is 0 when the text equals the model's, or 2n+1 followed
    // by its n bytes on first use. A text already written at byte p gets 2p+2 followed by its
    // length. For example, "AB" whose bytes begin at 3 codes 5, and a later repeat codes 8, then
    // 2.
    if (e.tipo == TipoElemento::Texto) {
      if (e.texto == m.texto) {
        EscreverTamanho(variaveis, 0);
        continue;
      }
      const auto anterior =
          std::find_if(textos.begin(), textos.end(), [&](const auto& t) { return t.first == e.texto; });
      if (anterior != textos.end()) {
        EscreverTamanho(variaveis, 2 * anterior->second + 2);
        EscreverTamanho(variaveis, e.texto.size());
        continue;
      }
      EscreverTamanho(variaveis, 2 * e.texto.size() + 1);
      textos.emplace_back(e.texto, variaveis.size());
      variaveis += e.texto;
    } else if (e.tipo == TipoElemento::Barras) {
      if (e.modulos == m.modulos) {
        EscreverTamanho(variaveis, 0);
        continue;
      }
      // The unpacked form keeps each width in one byte, so any width outside 0 to 255 leaves the
      // band as it is.
      for (const int largura : e.modulos)
        if (largura < 0 || largura > 0xFF) return false;
      const bool empacotadas =
          std::all_of(e.modulos.begin(), e.modulos.end(), [](int largura) { return largura >= 1 && largura <= 4; });
      if (empacotadas) {
        // Widths of 1 to 4 modules (a bar code's narrow and wide bars): four a byte.
        EscreverTamanho(variaveis, 2 * e.modulos.size() + 2);
        for (size_t k = 0; k < e.modulos.size(); k += 4) {
          unsigned byte = 0;
          for (size_t j = 0; j < 4 && k + j < e.modulos.size(); ++j)
            byte |= static_cast<unsigned>(e.modulos[k + j] - 1) << (2 * j);
          variaveis.push_back(static_cast<char>(byte));
        }
      } else {
        // Code 2n+1 marks n widths of one byte each.
        EscreverTamanho(variaveis, 2 * e.modulos.size() + 1);
        for (const int largura : e.modulos) variaveis.push_back(static_cast<char>(largura));
      }
    }
  }
  // The string is kept for the band's whole life, so spare capacity is released.
  variaveis.shrink_to_fit();
  variaveis_ = std::move(variaveis);
  modelo_ = std::move(modelo);
  std::vector<TElementoRelatorio>().swap(elementos);  // the storage too, not only the elements
  return true;
}

const TElementoRelatorio& TBanda::Expandir(const TElementoRelatorio& e, size_t& posicao,
                                           TElementoRelatorio& variavel) const {
  // Non-variable elements consume no bytes, so posicao moves only for texts and bars. The caller
  // must pass every model element in order, with the same posicao.
  if (!Variavel(e.tipo)) return e;
  const size_t codigo = LerTamanho(variaveis_, posicao);
  // With code 0 the model's own element is returned as is.
  if (codigo == 0) return e;
  // The shape without copying the model's own text or bars.
  variavel.tipo = e.tipo;
  variavel.x = e.x;
  variavel.y = e.y;
  variavel.largura = e.largura;
  variavel.altura = e.altura;
  variavel.alinhamento = e.alinhamento;
  variavel.tamanho = e.tamanho;
  variavel.negrito = e.negrito;
  variavel.quebraLinhas = e.quebraLinhas;
  variavel.tracejado = e.tracejado;
  variavel.modulo = e.modulo;
  variavel.zonaSilencio = e.zonaSilencio;
  variavel.texto.clear();
  variavel.modulos.clear();
  const char* dados = variaveis_.data();
  if (codigo % 2 == 1) {  // the content itself
    const size_t n = (codigo - 1) / 2;
    if (e.tipo == TipoElemento::Texto)
      variavel.texto.assign(dados + posicao, n);
    else
      for (size_t i = 0; i < n; ++i) variavel.modulos.push_back(static_cast<unsigned char>(dados[posicao + i]));
    posicao += n;
  } else if (e.tipo == TipoElemento::Texto) {  // an earlier text of the band
    // The text is copied from bytes written earlier in the string. Only its length is read here,
    // so posicao moves past that number alone.
    const size_t inicio = (codigo - 2) / 2;
    variavel.texto.assign(dados + inicio, LerTamanho(variaveis_, posicao));
  } else {  // packed bar widths
    const size_t n = (codigo - 2) / 2;
    for (size_t i = 0; i < n; ++i)
      variavel.modulos.push_back(((static_cast<unsigned char>(dados[posicao + i / 4]) >> (2 * (i % 4))) & 3) + 1);
    // Four widths fit in a byte, rounded up, so 5 widths take 2 bytes.
    posicao += (n + 3) / 4;
  }
  // The answer is the caller's scratch element, which the next expansion into it overwrites.
  return variavel;
}

}  // namespace tuvo
