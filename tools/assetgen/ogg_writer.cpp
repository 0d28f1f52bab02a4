/*
 * Compresses one or two channels of float samples into an Ogg Vorbis stream in memory. Samples
 * enter the encoder in chunks and come out as blocks, then packets, then pages, whose bytes are
 * appended to the caller's vector. Each stage is drained before more input goes in. A looping
 * sound is fed past its end and its last packet is cut back, so that it decodes to the exact input
 * length.
 */
#include "tools/assetgen/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace assetgen {

namespace {

void appendPage(const ogg_page& og, std::vector<unsigned char>& out) {
    // libogg owns the page memory and may reuse it on the next call, so the bytes are copied at
    // once.
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
}

}  // namespace

bool encodeOgg(const std::vector<float>& left, const std::vector<float>& right, int rate, float quality,
               std::vector<unsigned char>& out, bool loop) {
    // An empty right channel means mono. Otherwise right must be at least as long as left, whose
    // length governs the reading.
    const int channels = right.empty() ? 1 : 2;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        std::fprintf(stderr, "assetgen: vorbis encoder rejected its settings\n");
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "orbitarium assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4f524254);  // fixed serial: deterministic files
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    // Vorbis requires these three headers first and in this order. The flush after them makes the
    // audio start on a new page.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) appendPage(og, out);

    const size_t total = left.size();
    // The extra samples repeat the loop's start, so the encoder sees the real continuation at the
    // seam and not silence. 10000 samples are fed as 18192, and 3000 as 6000.
    const size_t n = loop ? total + std::min<size_t>(total, 8192) : total;
    auto sample = [&](const std::vector<float>& ch, size_t i) { return ch[i % total]; };
    const size_t chunk = 4096;
    bool eos = false, cut = false;
    size_t pos = 0;
    while (!eos) {
        size_t len = std::min(chunk, n - pos);
        if (len == 0) {
            // Writing 0 samples tells the encoder that the input has ended, so it releases its
            // last blocks.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(len));
            for (size_t i = 0; i < len; ++i) {
                buf[0][i] = sample(left, pos + i);
                if (channels == 2) buf[1][i] = sample(right, pos + i);
            }
            vorbis_analysis_wrote(&vd, int(len));
            pos += len;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                // Packets after the cut are dropped, but the encoder still has to be drained.
                if (cut) continue;
                // granulepos is the sample position at which the packet ends. If total is 10000
                // and a packet ends at 10176, it is set to 10000 and the decoder discards the
                // surplus.
                if (loop && op.granulepos >= ogg_int64_t(total)) {
                    // The packet that reaches the loop's length ends the stream there.
                    op.granulepos = ogg_int64_t(total);
                    op.e_o_s = 1;
                    cut = true;
                }
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    appendPage(og, out);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // With the input used up, the packets left fill no whole page, so they are flushed out.
        // Setting eos afterwards ends the loop in any case.
        if (len == 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) {
                appendPage(og, out);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    // The teardown reverses the setup; vi goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

}  // namespace assetgen
