/*
 * Wraps libvorbisfile around an in-memory byte block. Impl is the data source of the read, seek
 * and tell callbacks, with pos as its cursor into the block. open checks the header and builds a
 * Resampler for the file's rate and channels. read drains pending_ and calls refill to decode up
 * to kChunk source frames and append their converted stereo frames. seek moves the decoder and
 * drops everything pending, along with the resampler's carried frame. decodeAll opens a
 * non-seekable stream and copies it into PcmData in kChunk-frame pieces.
 */
#include "kit/sound/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace kit {

struct VorbisStream::Impl {
    ByteBlock bytes;
    size_t pos = 0;
    OggVorbis_File vf{};
    bool open = false;

    // This follows fread: it returns whole items and never copies a partial one. Example: with
    // size 4 and 10 bytes left, it copies 8 bytes and returns 2.
    static size_t readCb(void* ptr, size_t size, size_t nmemb, void* src) {
        auto* self = static_cast<Impl*>(src);
        if (size == 0) return 0;
        size_t avail = self->bytes->size() - self->pos;
        size_t n = std::min(nmemb, avail / size);
        std::memcpy(ptr, self->bytes->data() + self->pos, n * size);
        self->pos += n * size;
        return n;
    }
    // This follows fseek, and any whence other than SET or CUR counts from the end. A target
    // outside 0 to size answers -1 and leaves pos unchanged.
    static int seekCb(void* src, ogg_int64_t off, int whence) {
        auto* self = static_cast<Impl*>(src);
        int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<int64_t>(self->pos)
                                            : static_cast<int64_t>(self->bytes->size());
        int64_t to = base + off;
        if (to < 0 || to > static_cast<int64_t>(self->bytes->size())) return -1;
        self->pos = static_cast<size_t>(to);
        return 0;
    }
    static long tellCb(void* src) { return static_cast<long>(static_cast<Impl*>(src)->pos); }
};

namespace {
std::string vorbisError(int code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not Ogg Vorbis data";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EFAULT:
            return "decoder fault";
        case OV_EBADLINK:
            return "damaged stream";
        case OV_EINVAL:
            return "invalid stream";
        default:
            return "decoding error " + std::to_string(code);
    }
}
constexpr int kChunk = 1024;  // source frames decoded per refill
}  // namespace

VorbisStream::VorbisStream() : impl_(std::make_unique<Impl>()) {}

VorbisStream::~VorbisStream() {
    // ov_clear runs only after ov_open_callbacks succeeded. The flag also covers a stream rejected
    // afterwards by the header check.
    if (impl_ && impl_->open) ov_clear(&impl_->vf);
}

std::unique_ptr<VorbisStream> VorbisStream::open(ByteBlock bytes, std::string& error,
                                                 bool seekable) {
    if (!bytes || bytes->empty()) {
        error = "no data";
        return nullptr;
    }
    std::unique_ptr<VorbisStream> s(new VorbisStream());
    s->impl_->bytes = std::move(bytes);
    // Without seek and tell callbacks, vorbisfile treats the data as unseekable and reads it once
    // from the start.
    ov_callbacks cb{&Impl::readCb, seekable ? &Impl::seekCb : nullptr, nullptr,
                    seekable ? &Impl::tellCb : nullptr};
    // No initial bytes are passed, and Impl itself is the data source handed back to each
    // callback.
    int rc = ov_open_callbacks(s->impl_.get(), &s->impl_->vf, nullptr, 0, cb);
    if (rc != 0) {
        error = vorbisError(rc);
        return nullptr;
    }
    s->impl_->open = true;
    vorbis_info* info = ov_info(&s->impl_->vf, -1);
    // Rates from 1 to 1000000 and any channel count of at least one are accepted.
    if (!info || info->channels < 1 || info->rate < 1 || info->rate > 1000000) {
        error = "bad Vorbis header";
        return nullptr;
    }
    s->rate_ = static_cast<int>(info->rate);
    s->channels_ = info->channels;
    s->resampler_ = Resampler(s->rate_, s->channels_);
    ogg_int64_t total = seekable ? ov_pcm_total(&s->impl_->vf, -1) : -1;
    // The length is converted to output frames. Example: 220500 frames at 22050 Hz gives 441000
    // frames at 44100 Hz.
    if (total >= 0) s->length_ = static_cast<int64_t>(total) * AudioFormat::RATE / s->rate_;
    // Room for one decoded chunk at the highest conversion ratio we accept, so that refills on the
    // audio thread do not allocate.
    s->pending_.reserve(static_cast<size_t>(kChunk) * 2 * AudioFormat::RATE / 8000 + 4096);
    return s;
}

bool VorbisStream::refill() {
    if (ended_) return false;
    // Compact what is left to the front (never more than a chunk's worth).
    if (pendingPos_ > 0) {
        // Consumed samples are dropped only here, before new ones are appended, so pendingPos_
        // stays an index into the current contents.
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(pendingPos_));
        pendingPos_ = 0;
    }
    for (;;) {
        float** pcm = nullptr;
        int bitstream = 0;
        // The planar pointers are owned by vorbisfile and hold at most kChunk frames per channel.
        // They are used before the next call.
        long n = ov_read_float(&impl_->vf, &pcm, kChunk, &bitstream);
        if (n == OV_HOLE) continue;  // a gap in the data: skip it
        if (n < 0) {
            failure_ = vorbisError(static_cast<int>(n));
            ended_ = true;
            return false;
        }
        // Zero means the end of the stream. ended_ then makes later refills return false at once.
        if (n == 0) {
            ended_ = true;
            return false;
        }
        // This can append nothing when the frame only primes the resampler after a reset. read
        // then sees no frames and calls refill again.
        resampler_.feedPlanar(pcm, static_cast<int>(n), pending_);
        return true;
    }
}

int VorbisStream::read(float* out, int frames) {
    int done = 0;
    while (done < frames) {
        size_t availFrames = (pending_.size() - pendingPos_) / AudioFormat::CHANNELS;
        if (availFrames == 0) {
            // A count shorter than requested is returned only once the stream has ended or failed.
            if (!refill()) break;
            continue;
        }
        int n = static_cast<int>(std::min<size_t>(availFrames, static_cast<size_t>(frames - done)));
        std::memcpy(out + static_cast<size_t>(done) * AudioFormat::CHANNELS,
                    pending_.data() + pendingPos_, sizeof(float) * static_cast<size_t>(n) * 2);
        pendingPos_ += static_cast<size_t>(n) * AudioFormat::CHANNELS;
        done += n;
    }
    return done;
}

bool VorbisStream::seek(int64_t frame) {
    if (frame < 0 || !ov_seekable(&impl_->vf)) return false;
    // This converts an output frame to a source frame. Example: frame 44100 at 22050 Hz seeks to
    // 22050.
    ogg_int64_t src = static_cast<ogg_int64_t>(frame * rate_ / AudioFormat::RATE);
    if (ov_pcm_seek(&impl_->vf, src) != 0) return false;
    pending_.clear();
    pendingPos_ = 0;
    // Without the reset, the first output after the seek would blend in the last frame from before
    // it.
    resampler_.reset();
    ended_ = false;
    return true;
}

PcmDataRef VorbisStream::decodeAll(ByteBlock bytes, int64_t maxFrames, std::string& error) {
    // Not seekable, so a file cut short still decodes up to where it breaks off.
    auto s = open(std::move(bytes), error, false);
    if (!s) return nullptr;
    auto data = std::make_shared<PcmData>();
    // The stack buffer holds one chunk of stereo frames.
    float buf[kChunk * 2];
    while (data->frames() < maxFrames) {
        int want = static_cast<int>(std::min<int64_t>(kChunk, maxFrames - data->frames()));
        int n = s->read(buf, want);
        data->samples.insert(data->samples.end(), buf, buf + static_cast<size_t>(n) * 2);
        // A short read means the stream ended or failed, and either way nothing more will come.
        if (n < want) break;
    }
    // A decode failure takes precedence. The limit message is set only when the cap was reached
    // before the decoder reported its end.
    if (s->failed())
        error = s->failure();
    else if (data->frames() >= maxFrames && !s->ended_)
        error = "longer than the limit for a preloaded sound; cut short";
    return data;
}

}  // namespace kit
